#include "platform/browser/EngineLibrary.h"

#include "platform/PlatformRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <vector>
#include <xcb/xcb.h>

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

// Whether the display draws OpenGL with a GPU: an X server that offers direct rendering (DRI3, DRI2)
// or NVIDIA's GLX. One without them (Xvfb, a virtual machine without 3D, a remote desktop) has only
// Mesa's emulation of a GPU on the processor, which draws a page later than the engine's own software
// drawing and brings Mesa and LLVM into the process (about 85 MB). Other platforms are taken at their
// word. LARVENTA_OPENGL_PAGES=1 draws through OpenGL wherever it can be had.
bool displayDrawsWithGpu() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qEnvironmentVariableIntValue("LARVENTA_OPENGL_PAGES") == 1) {
        return true;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return true;
    }
    constexpr std::array<const char*, 3> extensions{"DRI3", "DRI2", "NV-GLX"};
    std::array<xcb_query_extension_cookie_t, extensions.size()> asked{};
    for (size_t i = 0; i < extensions.size(); ++i) {
        asked[i] = xcb_query_extension(connection, uint16_t(std::strlen(extensions[i])), extensions[i]);
    }
    bool offered = false;
    for (const xcb_query_extension_cookie_t cookie : asked) {
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        offered = offered || (reply && reply->present);
        std::free(reply);
    }
    return offered;
}

// Qt WebEngine 6.4 needs the global share context when its library is loaded and when its first
// profile is made: without one it warns at the load and crashes at its first page; with one that was
// never created it draws in software. Qt::AA_ShareOpenGLContexts would have QGuiApplication make that
// context at start-up, and set after the application exists it only draws Qt's warning: the context is
// instead announced here, before the library loads, and made afterwards.
void announceSharedContext() {
    if (QOpenGLContext::globalShareContext()) {
        return;
    }
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(context);
    // Post routines run last registered first: the engine's own clean-up, registered when its first
    // profile is made, is done before the context it shares with goes.
    qAddPostRoutine(releaseSharedOpenGl);
}

// With Qt's GLX integration left unloaded the engine finds no OpenGL, draws in software as intended,
// and says «No suitable graphics backend found» once, on every first page: that line is the choice made
// here, not a fault, and is the one message taken out of what the process prints.
QtMessageHandler& handlerBeforeSoftwarePages() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void passAllButTheSoftwareChoice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.trimmed() == QLatin1String("No suitable graphics backend found")) {
        return;
    }
    handlerBeforeSoftwarePages()(type, context, message);
}

void drawPagesInSoftware() {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    handlerBeforeSoftwarePages() = qInstallMessageHandler(passAllButTheSoftwareChoice);
}

// Where no OpenGL can be had (the offscreen platform without an X server) the context fails to be
// created, and where the display has no GPU it is not created at all; there Qt's GLX integration stays
// unloaded too, since the engine would ask it whether OpenGL works on other threads, and it finds out
// by making a context of its own.
void shareOpenGlContexts() {
    PlatformRegistry& registry = PlatformRegistry::instance();
    if (registry.sharedContextMade) {
        return;
    }
    registry.sharedContextMade = true;
    announceSharedContext();
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (context->isValid()) {
        // Made by Qt at start-up, for a program that set the attribute before its application.
        return;
    }
    if (displayDrawsWithGpu()) {
        context->create();
    } else {
        drawPagesInSoftware();
    }
}

// Mapping the engine's libraries and resolving their symbols needs nothing of the GUI thread, which
// meanwhile makes the share context. Loaded before that context is made, the engine is content with
// the one announced.
void startLoadingEngineLibrary() {
    PlatformRegistry& registry = PlatformRegistry::instance();
    if (registry.engineLibraryLoading.valid() || registry.engineLibrary.isLoaded()) {
        return;
    }
    announceSharedContext();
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
