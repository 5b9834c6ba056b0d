#include "WebEngineBrowser.h"

#include "platform/browser/MhtSchemeHandler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace {

// One handler for the whole program, on the profile every pane's page uses. The profile owns it, so
// it goes away with the engine, whatever outlives it.
QPointer<MhtSchemeHandler>& installedHandler() {
    static QPointer<MhtSchemeHandler> handler;
    return handler;
}

MhtSchemeHandler* schemeHandler() {
    QPointer<MhtSchemeHandler>& handler = installedHandler();
    if (!handler) {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        handler = new MhtSchemeHandler(profile);
        profile->installUrlSchemeHandler(MhtSchemeHandler::scheme(), handler);
    }
    return handler;
}

} // namespace

namespace {
void registerScheme() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(MhtSchemeHandler::scheme());
    // A host, so that a page's relative and host-relative references resolve inside its archive.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not LocalAccessAllowed: a page is a file from outside the program, and must not show the user's
    // files as its pictures or frames. Its own parts, a Word archive's file:///C:/ ones among them,
    // are served under this scheme.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}
} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget* owner)
    : pane(owner) {
    registerScheme();
}

WebEngineBrowser::~WebEngineBrowser() {
    releasePage();
}

void WebEngineBrowser::navigate(const QString& path) {
    if (!webView)
        createView();
    releasePage();
    // Every path goes through the handler, which also shows the page that says it cannot be opened.
    MhtSchemeHandler* handler = schemeHandler();
    servedHost = handler->serve(path);
    webView->setUrl(handler->address(servedHost));
}

QWebEngineView* WebEngineBrowser::view() const {
    return webView;
}

void WebEngineBrowser::createView() {
    webView = new QWebEngineView(pane);
    QWebEngineSettings* settings = webView->page()->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    if (!pane->layout()) {
        auto* layout = new QVBoxLayout(pane);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pane->layout()->addWidget(webView);
}

void WebEngineBrowser::releasePage() {
    if (servedHost.isEmpty())
        return;
    if (MhtSchemeHandler* handler = installedHandler())
        handler->release(servedHost);
    servedHost.clear();
}

BrowserEngine* larventaCreateWebEngineBrowser(QWidget* pane) {
    return new WebEngineBrowser(pane);
}
