/*
 * Shows a path in an engine view that is built inside the pane at the first navigation. A readable
 * file that is not an archive is loaded by its local address; the scheme handler serves the rest
 * under a host. That host is kept until the next navigation or the destructor releases it.
 */
#include "WebEngineBrowser.h"

#include "platform/browser/MhtSchemeHandler.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool isArchive(const QString& path) {
    // Only the text after the last dot counts, in any letter case: "Page.MHT" is an archive,
    // "page.mht.txt" is not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mht") || suffix == QLatin1String("mhtml");
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget* owner)
    : pane(owner) {
    MhtSchemeHandler::registerScheme();
}

WebEngineBrowser::~WebEngineBrowser() {
    releasePage();
}

void WebEngineBrowser::navigate(const QString& path) {
    if (!webView)
        createView();
    // The old host must go back before servedHost is overwritten below, or nothing would remember
    // it for release.
    releasePage();
    const QFileInfo file(path);
    if (!isArchive(path) && file.isFile() && file.isReadable()) {
        webView->setUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        return;
    }
    // Anything else goes through the handler, which also shows the page that says it cannot be opened.
    handler = MhtSchemeHandler::installed();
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
    // Empty after a local file or an earlier release, so a repeated call does nothing.
    if (servedHost.isEmpty())
        return;
    if (handler)
        handler->release(servedHost);
    servedHost.clear();
}

BrowserEngine* larventaCreateWebEngineBrowser(QWidget* pane) {
    return new WebEngineBrowser(pane);
}
