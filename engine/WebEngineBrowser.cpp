#include "engine/WebEngineBrowser.h"

#include "engine/ArchivePage.h"
#include "engine/MhtSchemeHandler.h"
#include "platform/EngineEntryPoints.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineBrowser::WebEngineBrowser(QWidget* owner)
    : pane(owner) {
    MhtSchemeHandler::registerScheme();
}

WebEngineBrowser::~WebEngineBrowser() {
    if (MhtSchemeHandler* handler = MhtSchemeHandler::existing()) {
        for (const QString& host : std::as_const(hosts))
            handler->drop(host);
    }
}

void WebEngineBrowser::navigate(const QString& path) {
    if (!webView)
        createView();
    // Every path goes through the handler, which also shows the page that says it cannot be opened.
    MhtSchemeHandler* handler = MhtSchemeHandler::installed();
    askedHost = handler->serve(path);
    hosts.insert(askedHost);
    webView->setUrl(handler->address(askedHost));
}

QWebEngineView* WebEngineBrowser::view() const {
    return webView;
}

void WebEngineBrowser::createView() {
    // The handler, and with it the profile's request filter, is in place before the view's first page.
    MhtSchemeHandler::installed();
    webView = new QWebEngineView(pane);
    webView->setPage(new ArchivePage(webView));
    if (!pane->layout()) {
        auto* layout = new QVBoxLayout(pane);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pane->layout()->addWidget(webView);
    QObject::connect(webView, &QWebEngineView::loadFinished, &viewWatch, [this] { pageLoaded(); });
}

void WebEngineBrowser::pageLoaded() {
    MhtSchemeHandler* handler = MhtSchemeHandler::existing();
    if (!handler)
        return;
    const QString scheme = QString::fromLatin1(MhtSchemeHandler::scheme());
    const QString shown = webView->url().scheme() == scheme ? webView->url().host() : QString();
    // Going back and forth reaches what the history holds; the page asked for last may not be in it yet.
    QSet<QString> reachable{askedHost};
    for (const QWebEngineHistoryItem& item : webView->history()->items()) {
        if (item.url().scheme() == scheme)
            reachable.insert(item.url().host());
    }
    for (auto host = hosts.begin(); host != hosts.end();) {
        if (!reachable.contains(*host)) {
            handler->drop(*host);
            host = hosts.erase(host);
            continue;
        }
        if (*host != shown)
            handler->release(*host);
        ++host;
    }
}

BrowserEngine* larventaCreateWebEngineBrowser(QWidget* pane) {
    return new WebEngineBrowser(pane);
}
