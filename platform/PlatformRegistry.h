#pragma once

#include <QLibrary>

// The platform layer's one place for what lives as long as the process rather than as long as an
// object: the engine's library, opened once and never unloaded, and whether the page editor was ever
// started (the end of the program waits for its windows only then). Nothing else in platform/ keeps
// mutable state outside an object's life.
class PlatformRegistry {
public:
    static PlatformRegistry& instance();

    QLibrary engineLibrary;
    bool pageEditorStarted = false;

private:
    PlatformRegistry() = default;
};
