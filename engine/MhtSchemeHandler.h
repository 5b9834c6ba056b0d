#pragma once

#include "platform/mht/ServedArchive.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <memory>
#include <optional>

// Serves web archives to the engine under the program's own scheme. Each page shown gets a host of
// its own (larventa://p7/); the page's parts appear under the paths of their Content-Location, so
// that the page's relative references reach them. A file is read when the engine first asks for it,
// so that navigating never waits for the file; an archive held in memory is read when it is served. Nothing
// else is served: a page reaches only its own archive's parts, never a local file. A plain HTML page (.htm,
// .html) is served alone.
class MhtSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using Part = ServedPart;

    static QByteArray scheme();
    // Makes the scheme known to the engine. Must run before the engine's first object exists.
    static void registerScheme();
    // The program's one handler, on the default profile that every view of the program uses. Made at
    // the first call; the profile owns it.
    static MhtSchemeHandler* installed();
    // The same, without making one: nullptr before the first call or once the engine has gone.
    static MhtSchemeHandler* existing();

    explicit MhtSchemeHandler(QObject* parent);
    ~MhtSchemeHandler() override;

    // Takes the file at path to be served and returns the host it is served under. A file that
    // cannot be read as an archive is served as a page that says so.
    QString serve(const QString& path);
    // The same for an archive held in memory, such as a page being edited; path names it on the page
    // that says it cannot be shown.
    QString serveArchive(const QByteArray& archive, const QString& path);
    // The address to load for a host serve() or serveArchive() returned: its page's own path when the
    // archive has been read, else the host's root, which redirects there.
    QUrl address(const QString& host) const;
    // Frees what a host holds once its page is no longer shown. The host still answers, reading its
    // file again, so that going back in the pane's history finds the page.
    void release(const QString& host);
    // Forgets a host that nothing can navigate to any more; it answers no request after this.
    void drop(const QString& host);

    // Serves one more part under a host, at a reference relative to the host's page: a picture put
    // into a page being edited, before it is saved into the archive. Returns the path it is served at.
    QString addPart(const QString& host, const QString& reference, const Part& part);
    // What an address of this scheme serves, if anything: for a picture copied from one page into
    // another.
    std::optional<Part> part(const QUrl& url);
    // The text of the page served under host with every reference the serving rewrote turned back into
    // the archive's own one (the part's Content-Location, or its cid:), for saving an edited page.
    QString archivedReferences(const QString& host, const QString& html);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    struct Entry {
        QString path;
        // Set for an archive held in memory; else the file at path is read.
        std::optional<QByteArray> bytes;
        std::shared_ptr<const ServedArchive> archive;
        QHash<QString, Part> addedParts;
    };

    const ServedArchive& archiveOf(Entry& entry);
    const Part* find(Entry& entry, const QString& path);

    QHash<QString, Entry> entries;
    quint64 lastHost = 0;
};
