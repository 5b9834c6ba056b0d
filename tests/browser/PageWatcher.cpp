/*
 * Exported under unmangled names for lookup at run time, these functions turn the web view's
 * asynchronous signals and callbacks into blocking calls. Each finds the view in the pane, then
 * runs a local event loop until the answer or a timer ends it.
 */
#include "PageWatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

namespace {

QWebEngineView* viewIn(QWidget* pane) {
    // A view nested deeper gives null, and both callers then return false.
    return pane->findChild<QWebEngineView*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

extern "C" Q_DECL_EXPORT bool larventaWatcherWaitForPage(QWidget* pane, int timeoutMs) {
    QWebEngineView* view = viewIn(pane);
    if (!view) {
        return false;
    }
    bool loaded = false;
    QEventLoop loop;
    // Only a load finishing after this point counts. With the loop as context, the connection dies
    // before the captured locals do.
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
}

extern "C" Q_DECL_EXPORT bool larventaWatcherEvaluate(QWidget* pane, const QString* script, QString* result,
                                                      int timeoutMs) {
    QWebEngineView* view = viewIn(pane);
    if (!view) {
        return false;
    }
    // The answer may come after the wait has given up, when nothing on this stack is left.
    struct Answer {
        bool given = false;
        QString text;
        QEventLoop loop;
    };
    const auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(*script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
        answer->text = value.toString();
        answer->given = true;
        answer->loop.quit();
    });
    // If the callback has already run, its quit() was lost on an idle loop, and exec() would last
    // the full timeout.
    if (!answer->given) {
        QTimer::singleShot(timeoutMs, &answer->loop, &QEventLoop::quit);
        answer->loop.exec();
    }
    *result = answer->text;
    return answer->given;
}
