#include "engine/MhtSchemeHandler.h"

#include "engine/ArchivePage.h"
#include "platform/mht/ServedArchive.h"

#include <QBuffer>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>

namespace {
// The scheme is registered once for the process, before the first engine object exists.
bool schemeRegistered = false;
// The default profile's one handler; owned by the profile, so it goes away with the engine whatever
// outlives it.
QPointer<MhtSchemeHandler> profileHandler;
} // namespace

QByteArray MhtSchemeHandler::scheme() {
    return QByteArrayLiteral("larventa");
}

void MhtSchemeHandler::registerScheme() {
    if (schemeRegistered) {
        return;
    }
    schemeRegistered = true;
    QWebEngineUrlScheme served(scheme());
    // A host, so that a page's relative and host-relative references resolve inside its archive.
    served.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not LocalAccessAllowed: a page is a file from outside the program, and must not show the user's
    // files as its pictures or frames. Its own parts, a Word archive's file:///C:/ ones among them,
    // are served under this scheme.
    served.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(served);
}

MhtSchemeHandler* MhtSchemeHandler::existing() {
    return profileHandler;
}

MhtSchemeHandler* MhtSchemeHandler::installed() {
    if (!profileHandler) {
        // Without a share context that works the engine draws its pages in software; Qt Quick, which
        // shows them, is told before its first window instead of failing to make an OpenGL one.
        if (const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
            !shared || !shared->isValid()) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        }
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profileHandler = new MhtSchemeHandler(profile);
        profile->installUrlSchemeHandler(scheme(), profileHandler);
        profile->setUrlRequestInterceptor(new ArchiveRequestFilter(profile));
    }
    return profileHandler;
}

MhtSchemeHandler::MhtSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent) {}

MhtSchemeHandler::~MhtSchemeHandler() = default;

QString MhtSchemeHandler::serve(const QString& path) {
    const QString host = QStringLiteral("p%1").arg(++lastHost);
    entries.insert(host, {path, std::nullopt, nullptr, {}});
    return host;
}

QUrl MhtSchemeHandler::address(const QString& host) const {
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme()));
    url.setHost(host);
    url.setPath(QStringLiteral("/"));
    // An archive already read is loaded at its page's own path. The host's root would answer with a
    // redirect there, a round trip inside the engine that a busy machine made last hundreds of
    // milliseconds.
    if (const auto entry = entries.constFind(host);
        entry != entries.constEnd() && entry->archive && !entry->archive->pagePath.isEmpty()) {
        url.setPath(entry->archive->pagePath, QUrl::DecodedMode);
    }
    return url;
}

QString MhtSchemeHandler::serveArchive(const QByteArray& archive, const QString& path) {
    const QString host = QStringLiteral("p%1").arg(++lastHost);
    // Held in memory, the archive costs no wait for a file, so it is read now, and its page's address
    // is known before the engine asks.
    archiveOf(entries.insert(host, {path, archive, nullptr, {}}).value());
    return host;
}

void MhtSchemeHandler::release(const QString& host) {
    if (const auto entry = entries.find(host); entry != entries.end()) {
        entry->archive.reset();
    }
}

void MhtSchemeHandler::drop(const QString& host) {
    entries.remove(host);
}

const ServedArchive& MhtSchemeHandler::archiveOf(Entry& entry) {
    if (!entry.archive) {
        entry.archive = entry.bytes ? ServedArchive::fromBytes(*entry.bytes, entry.path)
                                    : ServedArchive::fromFile(entry.path);
    }
    return *entry.archive;
}

const MhtSchemeHandler::Part* MhtSchemeHandler::find(Entry& entry, const QString& path) {
    const ServedArchive& archive = archiveOf(entry);
    if (const ServedPart* found = archive.find(path)) {
        return found;
    }
    if (const auto added = entry.addedParts.constFind(ServedArchive::pathKey(path));
        added != entry.addedParts.constEnd()) {
        return &added.value();
    }
    return nullptr;
}

QString MhtSchemeHandler::addPart(const QString& host, const QString& reference, const Part& part) {
    const auto entry = entries.find(host);
    if (entry == entries.end()) {
        return {};
    }
    QUrl page;
    page.setPath(archiveOf(*entry).pagePath, QUrl::DecodedMode);
    const QString path = page.resolved(QUrl(reference)).path(QUrl::FullyDecoded);
    entry->addedParts.insert(ServedArchive::pathKey(path), part);
    return path;
}

std::optional<MhtSchemeHandler::Part> MhtSchemeHandler::part(const QUrl& url) {
    const auto entry = entries.find(url.host());
    if (url.scheme() != QString::fromLatin1(scheme()) || entry == entries.end()) {
        return std::nullopt;
    }
    if (const Part* found = find(*entry, url.path(QUrl::FullyDecoded))) {
        return *found;
    }
    return std::nullopt;
}

QString MhtSchemeHandler::archivedReferences(const QString& host, const QString& html) {
    const auto entry = entries.find(host);
    return entry == entries.end() ? html : archiveOf(*entry).archived(html);
}

void MhtSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const auto entry = entries.find(url.host());
    if (entry == entries.end() || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const ServedArchive& archive = archiveOf(*entry);

    const QString path = url.path(QUrl::FullyDecoded);
    const ServedPart* part = nullptr;
    if (path.isEmpty() || path == QLatin1String("/")) {
        if (!archive.pagePath.isEmpty()) {
            // The page moves to its own path, against which its relative references resolve.
            QUrl page = url;
            page.setPath(archive.pagePath, QUrl::DecodedMode);
            job->redirect(page);
            return;
        }
        part = &archive.failurePage;
    } else {
        part = find(*entry, path);
    }
    if (!part) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job reads the buffer after this returns; parented to the job, it lives as long as the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(part->body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(part->contentType, buffer);
}
