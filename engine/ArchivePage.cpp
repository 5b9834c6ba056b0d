/*
 * Holds a shown page to its archive at three levels. The request filter judges each request by
 * scheme alone, the settings switch off engine features, and the page checks the host as well when
 * a navigation is asked for. The remembered host links one navigation to the next.
 */
#include "engine/ArchivePage.h"

#include "engine/MhtSchemeHandler.h"

#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

void ArchiveRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QLatin1String(MhtSchemeHandler::scheme()) && scheme != QLatin1String("data")) {
        info.block(true);
    }
}

void restrictToArchive(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
}

ArchivePage::ArchivePage(QObject* parent)
    : QWebEnginePage(parent) {
    restrictToArchive(settings());
}

bool ArchivePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool) {
    if (url.scheme() != QLatin1String(MhtSchemeHandler::scheme())) {
        return false;
    }
    if (type == NavigationTypeTyped || type == NavigationTypeBackForward || type == NavigationTypeReload) {
        // Moves the boundary for later links: after a typed load of host p3, a link to p3 passes
        // and one to p4 is refused. The scheme was checked above, so a refused address leaves the
        // host as it was.
        archiveHost = url.host();
        return true;
    }
    return url.host() == archiveHost;
}
