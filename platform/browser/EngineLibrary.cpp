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
#include <chrono>
#include <functional>
#include <future>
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

// Qt warns of the attribute set after the application was made, where it no longer changes what Qt
// makes at start-up; once is enough.
void tellEngineOfSharedContexts() {
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
}

// Qt WebEngine 6.4 needs the global share context when its first profile is made: without it the
// engine crashes at its first page, or, told not to, gives up the GPU for good. Where no OpenGL can be
// had (the offscreen platform without an X server) the context stays uncreated and the engine draws
// in software, as it would after QGuiApplication had tried.
void shareOpenGlContexts() {
    if (QOpenGLContext::globalShareContext()) {
        return;
    }
    tellEngineOfSharedContexts();
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Post routines run last registered first: the engine's own clean-up, registered when its first
    // profile is made, is done before the context it shares with goes.
    qAddPostRoutine(releaseSharedOpenGl);
}

// Mapping the engine's libraries and resolving their symbols needs nothing of the GUI thread, which
// meanwhile makes the share context. Loaded before that context exists, the engine is content with
// being told that one will be shared.
void startLoadingEngineLibrary() {
    PlatformRegistry& registry = PlatformRegistry::instance();
    if (registry.engineLibraryLoading.valid() || registry.engineLibrary.isLoaded()) {
        return;
    }
    tellEngineOfSharedContexts();
    registry.engineLibrary.setFileName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblarventa_webengine")));
    registry.engineLibrary.setLoadHints(QLibrary::PreventUnloadHint);
    registry.engineLibraryLoading =
        std::async(std::launch::async, [&library = registry.engineLibrary] { library.load(); });
    // A program that ends at once waits for the load while the application it loads into still exists.
    qAddPostRoutine([] { PlatformRegistry::instance().engineLibraryLoading.wait(); });
}

bool engineLibraryLoadFinished() {
    const std::future<void>& loading = PlatformRegistry::instance().engineLibraryLoading;
    return !loading.valid() || loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool loadEngineLibrary(QString* error) {
    PlatformRegistry& registry = PlatformRegistry::instance();
    startLoadingEngineLibrary();
    shareOpenGlContexts();
    if (registry.engineLibraryLoading.valid()) {
        registry.engineLibraryLoading.wait();
    }
    // A load that failed is tried again here: why the library would not load (missing, or a library
    // it needs missing) is what the user is told; resolving afterwards would only say that the name
    // was not found.
    if (!registry.engineLibrary.isLoaded() && !registry.engineLibrary.load()) {
        if (error) {
            *error = registry.engineLibrary.errorString();
        }
        return false;
    }
    return true;
}

// Takes the steps one at a time, each from a zero timer of its own, which fires once the events
// already waiting (the window system's among them) are handled: whatever the user does in between is
// answered first. A step that finds what it needs not ready yet is taken again a little later.
class IdlePreparation : public QObject {
public:
    IdlePreparation(QWidget* window, std::vector<std::function<bool()>> work)
        : QObject(window)
        , steps(std::move(work)) {
        if (QWindow* shown = window->windowHandle(); shown && !shown->isExposed()) {
            shown->installEventFilter(this);
        } else {
            waitForIdle(0);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            waitForIdle(0);
        }
        return false;
    }

private:
    void waitForIdle(int milliseconds) {
        QTimer::singleShot(milliseconds, this, [this] { takeStep(); });
    }
    void takeStep() {
        if (!steps[next]()) {
            waitForIdle(5);
            return;
        }
        if (++next < steps.size()) {
            waitForIdle(0);
        } else {
            deleteLater();
        }
    }

    std::vector<std::function<bool()>> steps;
    size_t next = 0;
};

} // namespace

QFunctionPointer engineLibraryEntry(const char* symbol, QString* error) {
    if (!loadEngineLibrary(error)) {
        return nullptr;
    }
    QLibrary& library = PlatformRegistry::instance().engineLibrary;
    const QFunctionPointer entry = library.resolve(symbol);
    if (!entry && error) {
        *error = library.errorString();
    }
    return entry;
}

void prepareEngineWhenIdle(QWidget* shownWindow) {
    new IdlePreparation(shownWindow, {
                                         [] {
                                             startLoadingEngineLibrary();
                                             shareOpenGlContexts();
                                             return true;
                                         },
                                         // A library that will not load is reported at the first page,
                                         // which tries again.
                                         [] { return engineLibraryLoadFinished(); },
                                         [] {
                                             loadEngineLibrary(nullptr);
                                             return true;
                                         },
                                     });
}
