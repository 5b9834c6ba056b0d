#include "platform/browser/EngineLibrary.h"

#include "platform/PlatformRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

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

} // namespace

QFunctionPointer engineLibraryEntry(const char* symbol, QString* error) {
    QLibrary& library = PlatformRegistry::instance().engineLibrary;
    if (!library.isLoaded()) {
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
            return nullptr;
        }
    }
    const QFunctionPointer entry = library.resolve(symbol);
    if (!entry && error) {
        *error = library.errorString();
    }
    return entry;
}
