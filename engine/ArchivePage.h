#pragma once

#include <QString>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineSettings;

// A lecture page may load only parts of its own archive: a page is a file from outside the program,
// and a page that reached the network would tell a server who reads what in the lab, or replace the
// course with a page of its own.

// Refuses every request of a page but those of the program's own scheme (and data: addresses, which
// carry their bytes with them): style sheets, pictures, frames, fonts, media, prefetches, favicons
// and frames from anywhere else never leave the machine. On the engine's profile, so that it holds
// for every view of the program.
class ArchiveRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// Turns off what a textbook page never needs and what would reach beyond its archive: scripts,
// plugins, remote addresses from local content, media that starts by itself, the favicon, DNS
// prefetching.
void restrictToArchive(QWebEngineSettings* settings);

// The browser pane's page. The program's own navigations (a page asked for, going back and forth,
// reloading) go where they are sent; any other (a link, a refresh the page asks for, a form) only to
// another part of the archive shown. A link out of it does nothing: the pane is a textbook, not a
// way onto the web.
class ArchivePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit ArchivePage(QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    // The host of the archive the program sent the pane to last.
    QString archiveHost;
};
