#include "platform/browser/EngineLibrary.h"

#include "platform/PlatformRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>

// Exported by Qt GUI without a public declaration; Qt WebEngine declares it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

void releaseSharedOpenGl() {
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

// Qt WebEngine 6.4 needs the global share context when its library is loaded: without it the engine
// crashes at its first page, or, told not to, gives up the GPU for good. Where no OpenGL can be had
// (the offscreen platform without an X server) the context stays uncreated and the engine draws in
// software, as it would after QGuiApplication had tried.
void shareOpenGlContexts() {
    if (QOpenGLContext::globalShareContext()) {
        return;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Post routines run last registered first: the engine's own clean-up, registered when its library
    // loads, is done before the context it shares with goes.
    qAddPostRoutine(releaseSharedOpenGl);
}

bool loadEngineLibrary(QLibrary& library, QString* error) {
    if (library.isLoaded()) {
        return true;
    }
    library.setFileName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_webengine")));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    shareOpenGlContexts();
    // Why the library would not load (missing, or a library it needs missing) is what the user is
    // told; resolving afterwards would only say that the name was not found.
    if (!library.load()) {
        if (error) {
            *error = library.errorString();
        }
        return false;
    }
    return true;
}

// Takes the steps one at a time, each from a zero timer of its own, which fires once the events
// already waiting (the window system's among them) are handled: whatever the user does in between is
// answered first.
class IdlePreparation : public QObject {
public:
    IdlePreparation(QWidget* window, std::vector<std::function<void()>> work)
        : QObject(window)
        , steps(std::move(work)) {
        if (QWindow* shown = window->windowHandle(); shown && !shown->isExposed()) {
            shown->installEventFilter(this);
        } else {
            waitForIdle();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            waitForIdle();
        }
        return false;
    }

private:
    void waitForIdle() {
        QTimer::singleShot(0, this, [this] { takeStep(); });
    }
    void takeStep() {
        steps[next++]();
        if (next < steps.size()) {
            waitForIdle();
        } else {
            deleteLater();
        }
    }

    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

} // namespace

QFunctionPointer engineLibraryEntry(const char* symbol, QString* error) {
    QLibrary& library = PlatformRegistry::instance().engineLibrary;
    if (!loadEngineLibrary(library, error)) {
        return nullptr;
    }
    const QFunctionPointer entry = library.resolve(symbol);
    if (!entry && error) {
        *error = library.errorString();
    }
    return entry;
}

void prepareEngineWhenIdle(QWidget* shownWindow) {
    new IdlePreparation(shownWindow,
                        {
                            [] { shareOpenGlContexts(); },
                            // A library that will not load is reported at the first page,
                            // which tries again.
                            [] { loadEngineLibrary(PlatformRegistry::instance().engineLibrary, nullptr); },
                        });
}
