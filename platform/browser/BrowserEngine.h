#pragma once

#include <QString>

// What a browser pane needs of the engine behind it: show the page at a full file path, without
// waiting for it to load.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    virtual void navigate(const QString& path) = 0;
};
