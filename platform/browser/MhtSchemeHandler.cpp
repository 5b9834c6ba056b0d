#include "MhtSchemeHandler.h"

#include "platform/browser/MhtArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWebEngineUrlRequestJob>
#include <algorithm>

namespace {

struct ServedPart {
    QByteArray contentType;
    QByteArray body;
};

QString pathKey(const QString& path) {
    // Word archives come from Windows, where C:/Page_files/Image001.png and c:/page_files/image001.png
    // name one file.
    return path.toLower();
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

} // namespace

// One archive as the engine is served it: the page under its own path, each part under the path of
// its location. The page's and style sheets' absolute and cid: references are turned into
// host-relative references to those paths; relative references need nothing.
class ServedArchive {
public:
    static std::shared_ptr<const ServedArchive> fromFile(const QString& path);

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

    QRegularExpression references;
    QHash<QString, QString> replacements;
};

std::shared_ptr<const ServedArchive> ServedArchive::fromFile(const QString& path) {
    auto archive = std::make_shared<ServedArchive>();
    const auto fail = [&](const QString& reason) {
        archive->failurePage = {QByteArrayLiteral("text/html; charset=utf-8"), errorPage(path, reason)};
        return archive;
    };
    QFile file(path);
    if (!file.exists())
        return fail(QStringLiteral("Файл не найден."));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Файл не удалось прочитать."));
    const QByteArray bytes = file.readAll();
    if (isPlainPage(path)) {
        archive->addPlainPage(QFileInfo(path).fileName(), bytes);
        return archive;
    }
    QString error;
    const std::optional<MhtDocument> document = parseMht(bytes, &error);
    if (!document)
        return fail(error);
    archive->addDocument(*document);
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
        if (!text.isEmpty())
            replacements.insert(text.toLower(), referenceTo(path));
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

    QStringList texts = replacements.keys();
    // The longest first, so that a location never stops at a shorter one it begins with.
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (QString& text : texts)
        text = QRegularExpression::escape(text);
    if (!texts.isEmpty())
        references =
            QRegularExpression(texts.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);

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
    QString result;
    qsizetype done = 0;
    for (auto matches = references.globalMatch(text); matches.hasNext();) {
        const auto match = matches.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacements.value(match.captured().toLower());
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

QByteArray ServedArchive::rewrittenBytes(const QByteArray& bytes) const {
    // Read byte for byte, the references are rewritten whatever the charset, and every other byte kept.
    return rewritten(QString::fromLatin1(bytes)).toLatin1();
}

QByteArray MhtSchemeHandler::scheme() {
    return QByteArrayLiteral("larventa");
}

MhtSchemeHandler::MhtSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent) {}

MhtSchemeHandler::~MhtSchemeHandler() = default;

QString MhtSchemeHandler::serve(const QString& path) {
    const QString host = QStringLiteral("p%1").arg(++lastHost);
    entries.insert(host, {path, nullptr});
    return host;
}

QUrl MhtSchemeHandler::address(const QString& host) const {
    QUrl url;
    url.setScheme(QString::fromLatin1(scheme()));
    url.setHost(host);
    url.setPath(QStringLiteral("/"));
    return url;
}

void MhtSchemeHandler::release(const QString& host) {
    if (const auto entry = entries.find(host); entry != entries.end())
        entry->archive.reset();
}

void MhtSchemeHandler::drop(const QString& host) {
    entries.remove(host);
}

void MhtSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const auto entry = entries.find(url.host());
    if (entry == entries.end() || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (!entry->archive)
        entry->archive = ServedArchive::fromFile(entry->path);
    const ServedArchive& archive = *entry->archive;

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
    } else if (const auto found = archive.parts.constFind(pathKey(path)); found != archive.parts.constEnd()) {
        part = &found.value();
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
