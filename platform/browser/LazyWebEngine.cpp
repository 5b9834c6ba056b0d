/*
 * Passes each path on to an engine made at the first navigation; if making it fails, a label in
 * the pane gives the reason.
 */
#include "platform/browser/LazyWebEngine.h"

#include "platform/EngineEntryPoints.h"
#include "platform/browser/EngineLibrary.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

LazyWebEngine::LazyWebEngine(QWidget* owner)
    : pane(owner) {}

LazyWebEngine::~LazyWebEngine() = default;

void LazyWebEngine::navigate(const QString& path) {
    // While the failure label exists, later calls neither retry nor navigate; once it is deleted
    // the QPointer reads null and the next call tries again.
    if (!engine && !failure) {
        QString error;
        BrowserEngine* created = nullptr;
        const auto factory = engineEntry(engine_entry::createBrowser, &error);
        if (factory && factory(pane, created, error)) {
            engine.reset(created);
        } else {
            auto* message =
                new QLabel(QStringLiteral("Не удалось запустить обозреватель страниц: %1").arg(error), pane);
            message->setWordWrap(true);
            message->setAlignment(Qt::AlignCenter);
            if (!pane->layout()) {
                // Constructed on the pane, the layout installs itself there, so layout() below is
                // not null.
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
