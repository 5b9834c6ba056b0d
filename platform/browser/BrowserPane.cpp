/*
 * Gives the pane a layout without margins, takes its engine from the platform services, and
 * records each path before passing it to that engine.
 */
#include "platform/browser/BrowserPane.h"

#include "platform/Services.h"
#include "platform/browser/BrowserEngine.h"

#include <QVBoxLayout>

BrowserPane::BrowserPane(Services& services, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    engine = services.browserEngine(this);
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::navigate(const QString& newPath) {
    path = newPath;
    engine->navigate(newPath);
}
