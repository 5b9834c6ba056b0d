#pragma once

#include "platform/browser/BrowserEngine.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtGlobal>

class MhtSchemeHandler;
class QMenu;
class QWebEngineView;
class QWidget;

// The browser pane's engine: Qt WebEngine, with page scripts and plugins off. Every page, a web
// archive (.mht) or a plain HTML page, is read by the program itself and served to the engine through
// the program's own URL scheme, which reaches no local file. A page that cannot be opened shows a
// page of the pane's own that says so.
class WebEngineBrowser : public BrowserEngine {
public:
    // The engine costs start-up time and memory, so it is created at the first navigate(), not here.
    explicit WebEngineBrowser(QWidget* pane);
    ~WebEngineBrowser() override;

    // Starts loading and returns at once.
    void navigate(const QString& path) override;

    // The view inside the pane; nullptr until the first navigate().
    QWebEngineView* view() const;

    // The pane's own right-click menu, in place of the engine's web browser commands: Копировать and
    // Выделить всё, and Назад and Вперёд when the pane has been to more than one page. Owned by parent.
    QMenu* createContextMenu(QWidget* parent) const;

private:
    void createView();
    // Once a page has loaded: drops the hosts this view was sent to that neither its history nor the
    // page asked for last holds, for nothing can navigate to them again, and frees what the others
    // hold but the page shown.
    void pageLoaded();

    QWidget* pane;
    QPointer<QWebEngineView> webView;
    // The program's URL host that serves the page asked for last.
    QString askedHost;
    // Every host this view was sent to and has not dropped.
    QSet<QString> hosts;
    // The view's signals reach this engine only while it lives; the view, the pane's child, may outlive it.
    QObject viewWatch;
};
