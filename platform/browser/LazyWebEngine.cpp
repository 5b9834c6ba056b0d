#include "LazyWebEngine.h"

#include "EngineLibrary.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace {
using Factory = BrowserEngine* (*)(QWidget*);
} // namespace

LazyWebEngine::LazyWebEngine(QWidget* owner)
    : pane(owner) {}

LazyWebEngine::~LazyWebEngine() = default;

void LazyWebEngine::navigate(const QString& path) {
    if (!engine && !failure) {
        QString error;
        if (auto factory =
                reinterpret_cast<Factory>(engineLibraryEntry("larventaCreateWebEngineBrowser", &error))) {
            engine.reset(factory(pane));
        } else {
            auto* message =
                new QLabel(QStringLiteral("Не удалось запустить обозреватель страниц: %1").arg(error), pane);
            message->setWordWrap(true);
            message->setAlignment(Qt::AlignCenter);
            if (!pane->layout()) {
                new QVBoxLayout(pane);
            }
            pane->layout()->addWidget(message);
            failure = message;
        }
    }
    if (engine) {
        engine->navigate(path);
    }
}
