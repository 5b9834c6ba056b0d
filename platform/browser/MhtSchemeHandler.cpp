#include "MhtSchemeHandler.h"

#include "platform/browser/MhtArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>

namespace {

using ServedPart = MhtSchemeHandler::Part;

QString pathKey(const QString& path) {
    // Word archives come from Windows, where C:/Page_files/Image001.png and c:/page_files/image001.png
    // name one file.
    return path.toLower();
}

// The text with every match of the pattern replaced by what the replacement gives for it.
template<typename Replacement>
QString replaceMatches(const QString& text, const QRegularExpression& pattern,
                       const Replacement& replacement) {
    QString result;
    qsizetype done = 0;
    for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
        const auto match = matches.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement(match.captured());
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

QString referenceTo(const QString& path) {
    QUrl reference;
    reference.setPath(path, QUrl::DecodedMode);
    return reference.toString(QUrl::FullyEncoded);
}

// "type/subtype; charset=name" as the engine reads it: it takes everything after "charset=" as the
// name, quotes included, and knows no other parameter.
QByteArray servedContentType(const QString& archived, const QByteArray& body) {
    const QStringList pieces = archived.split(QLatin1Char(';'));
    QByteArray type = pieces.value(0).trimmed().toLower().toLatin1();
    if (type.isEmpty())
        type = QByteArrayLiteral("application/octet-stream");
    QByteArray charset;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString parameter = pieces.at(i).trimmed();
        if (parameter.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            QString name = parameter.mid(8).trimmed();
            name.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
            charset = name.toLatin1();
        }
    }
    if (charset.isEmpty() && (type == "text/css" || type == "text/html")) {
        // Without a label the engine would take the page's charset, which is served as UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        utf8.decode(body);
        charset = utf8.hasError() ? QByteArrayLiteral("windows-1251") : QByteArrayLiteral("utf-8");
    }
    return charset.isEmpty() ? type : type + "; charset=" + charset;
}

bool isPlainPage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

QByteArray errorPage(const QString& path, const QString& reason) {
    const QString page =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<title>Страница не открыта</title></head>\n<body>"
                       "<h1>Не удалось открыть страницу</h1>\n<p>Файл: <code>%1</code></p>\n<p>%2</p>"
                       "</body></html>\n")
            .arg(QDir::toNativeSeparators(path).toHtmlEscaped(), reason.toHtmlEscaped());
    return page.toUtf8();
}

// The texts as one regular expression that matches any of them, the longest first, so that a
// reference never stops at a shorter one it begins with.
QString alternatives(QStringList texts) {
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (QString& text : texts)
        text = QRegularExpression::escape(text);
    return texts.join(QLatin1Char('|'));
}

} // namespace

// One archive as the engine is served it: the page under its own path, each part under the path of
// its location. The page's and style sheets' absolute and cid: references are turned into
// host-relative references to those paths; relative references need nothing.
class ServedArchive {
public:
    static std::shared_ptr<const ServedArchive> fromFile(const QString& path);
    static std::shared_ptr<const ServedArchive> fromBytes(const QByteArray& bytes, const QString& path);

    // The served text with the served references turned back into the archive's own.
    QString archived(const QString& text) const;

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

void ServedArchive::fail(const QString& path, const QString& reason) {
    failurePage = {QByteArrayLiteral("text/html; charset=utf-8"), errorPage(path, reason)};
}

std::shared_ptr<const ServedArchive> ServedArchive::fromFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        auto archive = std::make_shared<ServedArchive>();
        archive->fail(path, file.exists() ? QStringLiteral("Файл не удалось прочитать.")
                                          : QStringLiteral("Файл не найден."));
        return archive;
    }
    const QByteArray bytes = file.readAll();
    if (isPlainPage(path)) {
        auto archive = std::make_shared<ServedArchive>();
        archive->addPlainPage(QFileInfo(path).fileName(), bytes);
        return archive;
    }
    return fromBytes(bytes, path);
}

std::shared_ptr<const ServedArchive> ServedArchive::fromBytes(const QByteArray& bytes, const QString& path) {
    auto archive = std::make_shared<ServedArchive>();
    QString error;
    const std::optional<MhtDocument> document = parseMht(bytes, &error);
    if (document)
        archive->addDocument(*document);
    else
        archive->fail(path, error);
    return archive;
}

void ServedArchive::addPlainPage(const QString& fileName, const QByteArray& bytes) {
    pagePath = QLatin1Char('/') + fileName;
    // A page that names its charset is read by it, as a browser reads a page from a server that names
    // none; any other is labelled as an archive's page would be.
    const QByteArray type = bytes.left(1024).toLower().contains("charset")
                                ? QByteArrayLiteral("text/html")
                                : servedContentType(QStringLiteral("text/html"), bytes);
    parts.insert(pathKey(pagePath), {type, bytes});
}

void ServedArchive::addDocument(const MhtDocument& document) {
    const QUrl base = QUrl(QStringLiteral("file:///page.htm")).resolved(QUrl(document.location));
    pagePath = base.path(QUrl::FullyDecoded);
    if (pagePath.isEmpty() || pagePath.endsWith(QLatin1Char('/')))
        pagePath += QStringLiteral("index.htm");

    const auto replaceWith = [this](const QString& text, const QString& path) {
        if (text.isEmpty())
            return;
        const QString served = referenceTo(path);
        replacements.insert(text.toLower(), served);
        // The part's own location is entered first, so it is what a served reference turns back into.
        if (!originals.contains(served))
            originals.insert(served, text);
    };
    const auto replaceLocation = [&](const QString& location, const QUrl& resolved, const QString& path) {
        if (QUrl(location).isRelative())
            return;
        replaceWith(location, path);
        replaceWith(resolved.toString(QUrl::FullyEncoded), path);
        replaceWith(resolved.toString(QUrl::PrettyDecoded), path);
    };
    replaceLocation(document.location, base, pagePath);

    QList<std::pair<QString, const MhtResource*>> served;
    for (const MhtResource& resource : document.resources) {
        QString path;
        QUrl resolved;
        if (!resource.location.isEmpty()) {
            resolved = base.resolved(QUrl(resource.location));
            path = resolved.path(QUrl::FullyDecoded);
        } else if (!resource.contentId.isEmpty()) {
            path = QStringLiteral("/~cid/") + resource.contentId;
        }
        if (path.isEmpty() || pathKey(path) == pathKey(pagePath) || parts.contains(pathKey(path)))
            continue;
        parts.insert(pathKey(path), {});
        served.append({path, &resource});
        if (!resource.location.isEmpty())
            replaceLocation(resource.location, resolved, path);
        if (!resource.contentId.isEmpty())
            replaceWith(QStringLiteral("cid:") + resource.contentId, path);
    }

    if (!replacements.isEmpty())
        references =
            QRegularExpression(alternatives(replacements.keys()), QRegularExpression::CaseInsensitiveOption);
    // A served reference is a whole attribute value or url(): it never continues into another path.
    if (!originals.isEmpty())
        servedReferences = QRegularExpression(
            QStringLiteral(R"((?<=["'(=\s])(?:%1)(?=["'#?)\s>]|$))").arg(alternatives(originals.keys())));

    parts.insert(pathKey(pagePath),
                 {QByteArrayLiteral("text/html; charset=utf-8"), rewritten(document.html).toUtf8()});
    for (const auto& [path, resource] : served) {
        const QByteArray type = servedContentType(resource->contentType, resource->data);
        const bool text = type.startsWith("text/html") || type.startsWith("text/css");
        parts.insert(pathKey(path), {type, text ? rewrittenBytes(resource->data) : resource->data});
    }
}

QString ServedArchive::rewritten(const QString& text) const {
    if (replacements.isEmpty())
        return text;
    return replaceMatches(text, references,
                          [&](const QString& reference) { return replacements.value(reference.toLower()); });
}

QString ServedArchive::archived(const QString& text) const {
    if (originals.isEmpty())
        return text;
    return replaceMatches(text, servedReferences,
                          [&](const QString& reference) { return originals.value(reference); });
}

QByteArray ServedArchive::rewrittenBytes(const QByteArray& bytes) const {
    // Read byte for byte, the references are rewritten whatever the charset, and every other byte kept.
    return rewritten(QString::fromLatin1(bytes)).toLatin1();
}

QByteArray MhtSchemeHandler::scheme() {
    return QByteArrayLiteral("larventa");
}

void MhtSchemeHandler::registerScheme() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme served(scheme());
    // A host, so that a page's relative and host-relative references resolve inside its archive.
    served.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Not LocalAccessAllowed: a page is a file from outside the program, and must not show the user's
    // files as its pictures or frames. Its own parts, a Word archive's file:///C:/ ones among them,
    // are served under this scheme.
    served.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(served);
}

namespace {
// The profile owns the handler, so it goes away with the engine, whatever outlives it.
QPointer<MhtSchemeHandler>& theHandler() {
    static QPointer<MhtSchemeHandler> handler;
    return handler;
}
} // namespace

MhtSchemeHandler* MhtSchemeHandler::existing() {
    return theHandler();
}

MhtSchemeHandler* MhtSchemeHandler::installed() {
    QPointer<MhtSchemeHandler>& handler = theHandler();
    if (!handler) {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        handler = new MhtSchemeHandler(profile);
        profile->installUrlSchemeHandler(scheme(), handler);
    }
    return handler;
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
    return url;
}

QString MhtSchemeHandler::serveArchive(const QByteArray& archive, const QString& path) {
    const QString host = QStringLiteral("p%1").arg(++lastHost);
    entries.insert(host, {path, archive, nullptr, {}});
    return host;
}

void MhtSchemeHandler::release(const QString& host) {
    if (const auto entry = entries.find(host); entry != entries.end())
        entry->archive.reset();
}

void MhtSchemeHandler::drop(const QString& host) {
    entries.remove(host);
}

const ServedArchive& MhtSchemeHandler::archiveOf(Entry& entry) {
    if (!entry.archive)
        entry.archive = entry.bytes ? ServedArchive::fromBytes(*entry.bytes, entry.path)
                                    : ServedArchive::fromFile(entry.path);
    return *entry.archive;
}

const MhtSchemeHandler::Part* MhtSchemeHandler::find(Entry& entry, const QString& path) {
    const ServedArchive& archive = archiveOf(entry);
    if (const auto found = archive.parts.constFind(pathKey(path)); found != archive.parts.constEnd())
        return &found.value();
    if (const auto added = entry.addedParts.constFind(pathKey(path)); added != entry.addedParts.constEnd())
        return &added.value();
    return nullptr;
}

QString MhtSchemeHandler::addPart(const QString& host, const QString& reference, const Part& part) {
    const auto entry = entries.find(host);
    if (entry == entries.end())
        return {};
    QUrl page;
    page.setPath(archiveOf(*entry).pagePath, QUrl::DecodedMode);
    const QString path = page.resolved(QUrl(reference)).path(QUrl::FullyDecoded);
    entry->addedParts.insert(pathKey(path), part);
    return path;
}

std::optional<MhtSchemeHandler::Part> MhtSchemeHandler::part(const QUrl& url) {
    const auto entry = entries.find(url.host());
    if (url.scheme() != QString::fromLatin1(scheme()) || entry == entries.end())
        return std::nullopt;
    if (const Part* found = find(*entry, url.path(QUrl::FullyDecoded)))
        return *found;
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
