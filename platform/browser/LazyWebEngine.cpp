#include "LazyWebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLibrary>
#include <QVBoxLayout>

namespace {

using Factory = BrowserEngine* (*)(QWidget*);

// The engine's library lies beside the program.
Factory loadFactory(QString* error) {
    static Factory factory = nullptr;
    static QString loadError;
    if (!factory && loadError.isEmpty()) {
        QLibrary library(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_webengine")));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        factory = reinterpret_cast<Factory>(library.resolve("larventaCreateWebEngineBrowser"));
        if (!factory) {
            loadError = library.errorString();
        }
    }
    *error = loadError;
    return factory;
}

} // namespace

LazyWebEngine::LazyWebEngine(QWidget* owner)
    : pane(owner) {}

LazyWebEngine::~LazyWebEngine() = default;

void LazyWebEngine::navigate(const QString& path) {
    if (!engine && !failure) {
        QString error;
        if (Factory factory = loadFactory(&error)) {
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
