#pragma once

#include "platform/browser/BrowserEngine.h"

#include <QPointer>
#include <memory>

class QWidget;

// Stands in for the browser engine until the pane is first sent to a page: only then is the engine's
// library loaded and the engine made. The library is large, and most runs never show a page at once.
class LazyWebEngine : public BrowserEngine {
public:
    explicit LazyWebEngine(QWidget* pane);
    ~LazyWebEngine() override;
    void navigate(const QString& path) override;

private:
    QWidget* pane;
    std::unique_ptr<BrowserEngine> engine;
    QPointer<QWidget> failure;
};
