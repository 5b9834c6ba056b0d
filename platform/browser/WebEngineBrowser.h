#pragma once

#include "platform/browser/BrowserEngine.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

class MhtSchemeHandler;
class QWebEngineView;
class QWidget;

// The browser pane's engine: Qt WebEngine, with page scripts and plugins off. A web archive (.mht) is
// read by the program itself and its parts served to the engine through the program's own URL
// scheme; any other path is opened as a local file. A page that cannot be opened shows a page of the
// pane's own that says so.
class WebEngineBrowser : public BrowserEngine {
public:
    // The engine costs start-up time and memory, so it is created at the first navigate(), not here.
    explicit WebEngineBrowser(QWidget* pane);
    ~WebEngineBrowser() override;

    // Starts loading and returns at once.
    void navigate(const QString& path) override;

    // The view inside the pane; nullptr until the first navigate().
    QWebEngineView* view() const;

private:
    void createView();
    void releasePage();

    QWidget* pane;
    QPointer<QWebEngineView> webView;
    QPointer<MhtSchemeHandler> handler;
    // The program's URL host that serves the page shown now; empty for a local file.
    QString servedHost;
};

// The entry point of the engine's library, which the program loads at the first navigation so that
// start-up never pays for the engine. Registers the program's URL scheme before the first engine
// object exists.
extern "C" Q_DECL_EXPORT BrowserEngine* larventaCreateWebEngineBrowser(QWidget* pane);
