#pragma once

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <memory>

struct MhtDocument;

// One answer of the archive server: the media type as the engine reads it, and the bytes.
struct ServedPart {
    QByteArray contentType;
    QByteArray body;
};

// One archive as a browser engine is served it: the page under its own path, each part under the
// path of its location. The page's and style sheets' absolute and cid: references are turned into
// host-relative references to those paths; relative references need nothing. Qt Core only, so that
// whatever a lecture page holds can be tried on it without an engine.
class ServedArchive {
public:
    static std::shared_ptr<const ServedArchive> fromFile(const QString& path);
    // path names the archive on the page that says it cannot be shown.
    static std::shared_ptr<const ServedArchive> fromBytes(const QByteArray& bytes, const QString& path);

    // The key a path is found under: Word archives come from Windows, where C:/Page_files/Image001.png
    // and c:/page_files/image001.png name one file.
    static QString pathKey(const QString& path);

    // The served text with the served references turned back into the archive's own.
    QString archived(const QString& text) const;
    // The part served at path; nullptr when the archive has none there.
    const ServedPart* find(const QString& path) const;

    // Empty for the page that says the archive could not be opened.
    QString pagePath;
    QHash<QString, ServedPart> parts;
    ServedPart failurePage;

private:
    void addDocument(const MhtDocument& document);
    // The page alone: the files beside it are not the page's to reach.
    void addPlainPage(const QString& fileName, const QByteArray& bytes);
    QString rewritten(const QString& text) const;
    QByteArray rewrittenBytes(const QByteArray& bytes) const;
    void fail(const QString& path, const QString& reason);

    QRegularExpression references;
    QHash<QString, QString> replacements;
    // Each served reference and the archive's own reference it stands for.
    QHash<QString, QString> originals;
    QRegularExpression servedReferences;
};
