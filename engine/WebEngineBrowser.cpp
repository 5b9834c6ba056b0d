/*
 * Serves each page to the engine under a host of MhtSchemeHandler's URL scheme and keeps count of
 * the hosts this pane has used. navigate() builds the view on its first call, asks the handler for
 * a host and sends the view there. When a load finishes, pageLoaded() sorts the hosts into those
 * to drop, those to release and the one on show. The destructor drops whatever is left.
 */
#include "engine/WebEngineBrowser.h"

#include "engine/ArchivePage.h"
#include "engine/MhtSchemeHandler.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineBrowser::WebEngineBrowser(QWidget* owner)
    : pane(owner) {
    // Qt WebEngine takes custom schemes only before its first profile exists, so the scheme is
    // registered here, ahead of any view.
    MhtSchemeHandler::registerScheme();
}

WebEngineBrowser::~WebEngineBrowser() {
    if (MhtSchemeHandler* handler = MhtSchemeHandler::existing()) {
        for (const QString& host : std::as_const(hosts)) {
            handler->drop(host);
        }
    }
}

void WebEngineBrowser::navigate(const QString& path) {
    // webView is a QPointer and reads null again once the pane has deleted the view.
    if (!webView) {
        createView();
    }
    // Every path goes through the handler, which also shows the page that says it cannot be opened.
    MhtSchemeHandler* handler = MhtSchemeHandler::installed();
    // Set before setUrl(), so that a late loadFinished of the previous page finds the new host in
    // askedHost and does not drop it.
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
    // A widget holds one layout, so one already on the pane is used, with its own margins.
    if (!pane->layout()) {
        auto* layout = new QVBoxLayout(pane);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pane->layout()->addWidget(webView);
    webView->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(webView, &QWidget::customContextMenuRequested, &viewWatch, [this](const QPoint& at) {
        QMenu* menu = createContextMenu(webView);
        // popup() returns at once, so the menu frees itself on closing; the next right click
        // builds another with its items' states up to date.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(webView->mapToGlobal(at));
    });
    QObject::connect(webView, &QWebEngineView::loadFinished, &viewWatch, [this] { pageLoaded(); });
}

QMenu* WebEngineBrowser::createContextMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    QWebEnginePage* page = webView->page();
    const auto add = [&](const QString& text, QWebEnginePage::WebAction action, const QKeySequence& keys,
                         bool enabled) {
        QAction* item = menu->addAction(text);
        item->setShortcut(keys);
        item->setEnabled(enabled);
        // page and action are captured by value, because the parameters of add are gone by the
        // time the item is clicked.
        QObject::connect(item, &QAction::triggered, page, [page, action] { page->triggerAction(action); });
    };
    const QWebEngineHistory* history = webView->history();
    if (history->canGoBack() || history->canGoForward()) {
        add(QStringLiteral("Назад"), QWebEnginePage::Back, QKeySequence::Back, history->canGoBack());
        add(QStringLiteral("Вперёд"), QWebEnginePage::Forward, QKeySequence::Forward,
            history->canGoForward());
        menu->addSeparator();
    }
    add(QStringLiteral("Копировать"), QWebEnginePage::Copy, QKeySequence::Copy, page->hasSelection());
    add(QStringLiteral("Выделить всё"), QWebEnginePage::SelectAll, QKeySequence::SelectAll, true);
    return menu;
}

void WebEngineBrowser::pageLoaded() {
    MhtSchemeHandler* handler = MhtSchemeHandler::existing();
    if (!handler) {
        return;
    }
    const QString scheme = QString::fromLatin1(MhtSchemeHandler::scheme());
    // Stays empty for a page outside the program's scheme; every host kept is then released.
    const QString shown = webView->url().scheme() == scheme ? webView->url().host() : QString();
    // Going back and forth reaches what the history holds; the page asked for last may not be in it yet.
    QSet<QString> reachable{askedHost};
    for (const QWebEngineHistoryItem& item : webView->history()->items()) {
        if (item.url().scheme() == scheme) {
            reachable.insert(item.url().host());
        }
    }
    // Example: the pane showed a, then b, went back to a and on to c. The history now holds a and
    // c, so b is dropped, a is released and c, being shown, is left alone. erase() already returns
    // the next host, hence the continue past the increment.
    for (auto host = hosts.begin(); host != hosts.end();) {
        if (!reachable.contains(*host)) {
            handler->drop(*host);
            host = hosts.erase(host);
            continue;
        }
        if (*host != shown) {
            handler->release(*host);
        }
        ++host;
    }
}
