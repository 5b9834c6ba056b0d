/*
 * Turns a web archive or a plain HTML file into parts looked up by path, with the references in
 * its text pointing at those paths. fromFile picks the route: a plain page is stored as it is,
 * while anything else goes through fromBytes and parseMht to addDocument, and a failure becomes an
 * error page in failurePage. addDocument fills replacements and originals from the parts'
 * locations and builds one search expression from each table before it rewrites any text.
 * rewritten then leads from archive references to served ones, and archived leads back.
 */
#include "platform/mht/ServedArchive.h"

#include "core/CodePage.h"
#include "platform/mht/MhtArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace {

// The text with every match of the pattern replaced by what the replacement gives for it.
template<typename Replacement>
QString replaceMatches(const QString& text, const QRegularExpression& pattern,
                       const Replacement& replacement) {
    // Goes through the text once, copying the stretch between matches as it is. What a replacement
    // gives is never searched again, so one replaced reference cannot be replaced a second time.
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

// The path is taken as already decoded, so a percent sign in it is a plain character, and the
// result is pure ASCII: /my pic.png gives /my%20pic.png.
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
    if (type.isEmpty()) {
        type = QByteArrayLiteral("application/octet-stream");
    }
    QByteArray charset;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString parameter = pieces.at(i).trimmed();
        if (parameter.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) {
            // 8 is the length of "charset=". From text/css; charset="windows-1251" this leaves
            // windows-1251 without quotes; if the parameter is repeated, the last one counts.
            QString name = parameter.mid(8).trimmed();
            name.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
            charset = name.toLatin1();
        }
    }
    if (charset.isEmpty() && (type == "text/css" || type == "text/html")) {
        // Without a label the engine would take the page's charset, which is served as UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoded only to see whether the bytes are valid UTF-8, which plain ASCII is as well; the
        // error flag means something only after this call.
        utf8.decode(body);
        charset = utf8.hasError() ? QByteArray(codepage::windows1251) : QByteArrayLiteral("utf-8");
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
    for (QString& text : texts) {
        // Escaped, so that a dot or a question mark in a reference matches only itself.
        text = QRegularExpression::escape(text);
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Paths are looked up without regard to case. Every access to parts must use this key, or an entry
// would be missed or stored twice.
QString ServedArchive::pathKey(const QString& path) {
    return path.toLower();
}

// The pointer leads into parts, so it is good only as long as the archive lives; null means there
// is no such part.
const ServedPart* ServedArchive::find(const QString& path) const {
    const auto found = parts.constFind(pathKey(path));
    return found == parts.constEnd() ? nullptr : &found.value();
}

void ServedArchive::fail(const QString& path, const QString& reason) {
    failurePage = {QByteArrayLiteral("text/html; charset=utf-8"), errorPage(path, reason)};
}

std::shared_ptr<const ServedArchive> ServedArchive::fromFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        auto archive = std::make_shared<ServedArchive>();
        // One condition covers both failures above, so the file's existence is asked again to
        // choose the reason.
        archive->fail(path, file.exists() ? QStringLiteral("Файл не удалось прочитать.")
                                          : QStringLiteral("Файл не найден."));
        return archive;
    }
    const QByteArray bytes = file.readAll();
    // The suffix alone decides, not the content: page.htm is served as it is, and any other name
    // is parsed as an archive.
    if (isPlainPage(path)) {
        auto archive = std::make_shared<ServedArchive>();
        archive->addPlainPage(QFileInfo(path).fileName(), bytes);
        return archive;
    }
    return fromBytes(bytes, path);
}

// The path serves only to name the file on the error page; the content comes from bytes alone.
std::shared_ptr<const ServedArchive> ServedArchive::fromBytes(const QByteArray& bytes, const QString& path) {
    auto archive = std::make_shared<ServedArchive>();
    QString error;
    const std::optional<MhtDocument> document = parseMht(bytes, &error);
    if (document) {
        archive->addDocument(*document);
    } else {
        archive->fail(path, error);
    }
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

// Works in two passes: the first gives each part its path and collects the references to it, the
// second rewrites the texts. The page may refer to any part, and a style sheet to a later one, so
// no text can be rewritten before all paths are known.
void ServedArchive::addDocument(const MhtDocument& document) {
    const QUrl base = QUrl(QStringLiteral("file:///page.htm")).resolved(QUrl(document.location));
    pagePath = base.path(QUrl::FullyDecoded);
    if (pagePath.isEmpty() || pagePath.endsWith(QLatin1Char('/'))) {
        pagePath += QStringLiteral("index.htm");
    }

    const auto replaceWith = [this](const QString& text, const QString& path) {
        if (text.isEmpty()) {
            return;
        }
        const QString served = referenceTo(path);
        // Keyed in lower case because the search ignores case; rewritten lowers what it found in
        // the same way before looking it up.
        replacements.insert(text.toLower(), served);
        // The part's own location is entered first, so it is what a served reference turns back into.
        if (!originals.contains(served)) {
            originals.insert(served, text);
        }
    };
    const auto replaceLocation = [&](const QString& location, const QUrl& resolved, const QString& path) {
        // A relative reference needs no rewriting: the page is served under its own path, so it
        // already resolves to the part's path.
        if (QUrl(location).isRelative()) {
            return;
        }
        replaceWith(location, path);
        // The text may spell a location otherwise than its header does, so the encoded and the
        // readable forms are entered too, for instance with %20 and with a space.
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
            // A part known only by its content id gets a path of its own making, reached through
            // the cid: reference entered below.
            path = QStringLiteral("/~cid/") + resource.contentId;
        }
        // The page keeps its path against any part, and of several parts with one path the first
        // is kept; the others add no references either.
        if (path.isEmpty() || pathKey(path) == pathKey(pagePath) || parts.contains(pathKey(path))) {
            continue;
        }
        // An empty entry claims the path for the test above; the second pass overwrites it with
        // the real content.
        parts.insert(pathKey(path), {});
        served.append({path, &resource});
        if (!resource.location.isEmpty()) {
            replaceLocation(resource.location, resolved, path);
        }
        if (!resource.contentId.isEmpty()) {
            replaceWith(QStringLiteral("cid:") + resource.contentId, path);
        }
    }

    // An expression made of no alternatives would match the empty string everywhere, so none is
    // built; rewritten makes the same test before using it.
    if (!replacements.isEmpty()) {
        references =
            QRegularExpression(alternatives(replacements.keys()), QRegularExpression::CaseInsensitiveOption);
    }
    // A served reference is a whole attribute value or url(): it never continues into another path.
    if (!originals.isEmpty()) {
        // With /a.png served, src="/a.png" matches and so does "/a.png?x", but "/a.png.bak" does
        // not. Unlike references, this one minds letter case.
        servedReferences = QRegularExpression(
            QStringLiteral(R"((?<=["'(=\s])(?:%1)(?=["'#?)\s>]|$))").arg(alternatives(originals.keys())));
    }

    // The html is already decoded text, so it is served as UTF-8 whatever charset the archive had
    // it in.
    parts.insert(pathKey(pagePath),
                 {QByteArrayLiteral("text/html; charset=utf-8"), rewritten(document.html).toUtf8()});
    for (const auto& [path, resource] : served) {
        const QByteArray type = servedContentType(resource->contentType, resource->data);
        const bool text = type.startsWith("text/html") || type.startsWith("text/css");
        // Only html and css are searched for references; the bytes of a picture or any other part
        // are passed on unchanged.
        parts.insert(pathKey(path), {type, text ? rewrittenBytes(resource->data) : resource->data});
    }
}

QString ServedArchive::rewritten(const QString& text) const {
    if (replacements.isEmpty()) {
        return text;
    }
    return replaceMatches(text, references,
                          [&](const QString& reference) { return replacements.value(reference.toLower()); });
}

// The reverse of rewritten, for text that holds served references. Where a part was entered under
// several spellings, the first one entered comes back, so the spelling may differ from the one the
// text had.
QString ServedArchive::archived(const QString& text) const {
    if (originals.isEmpty()) {
        return text;
    }
    return replaceMatches(text, servedReferences,
                          [&](const QString& reference) { return originals.value(reference); });
}

QByteArray ServedArchive::rewrittenBytes(const QByteArray& bytes) const {
    // Read byte for byte, the references are rewritten whatever the charset, and every other byte kept.
    return rewritten(QString::fromLatin1(bytes)).toLatin1();
}
