// GMime before Qt: glib's headers must not meet Qt's keyword macros.
#include <gmime/gmime.h>

#include "platform/mht/MhtArchive.h"

#include "core/CodePage.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <memory>
#include <mutex>

namespace {

// unique_ptr runs its deleter only on a non-null pointer, so none of these deleters test for null.
template<typename T> struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
// Owns exactly one reference. A pointer GMime merely lends, such as a child of a multipart, must
// not be put in one, or its reference would be dropped twice.
template<typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// For strings GMime allocates and hands to the caller, which must go back through glib's
// allocator, not delete.
struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

// Parser options are a plain struct, not a GObject, so they have a free function of their own.
struct ParserOptionsFree {
    void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

// GMime must be initialised before its first object is made. parseArchive calls this, and the
// GMime code in this file runs during or after that call; composeMht builds its bytes by hand and
// needs no GMime.
void initGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// "=_" can never occur in quoted-printable or base64 output, so a fixed boundary never meets a part.
constexpr char boundary[] = "----=_NextPart_01DA4C41.52564E54";
constexpr char crlf[] = "\r\n";
// The longest encoded line MIME allows in quoted-printable and base64, its CR LF not counted.
constexpr qsizetype lineLimit = 76;

// The Unicode characters windows-1251 holds above ASCII, with their bytes. Built from the converter
// itself, so a character it lacks is simply absent and becomes a character reference.
const QHash<char32_t, char>& windows1251Bytes() {
    // Filled on the first call and shared afterwards; the language makes the initialisation of a
    // local static thread-safe.
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> bytes;
        QStringDecoder decoder(codepage::windows1251);
        // With no converter the table stays empty, and every character above ASCII then goes
        // through the caller's replacement.
        if (!decoder.isValid()) {
            return bytes;
        }
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString text = decoder.decode(QByteArray(1, char(byte)));
            // A byte the code page leaves undefined must not enter the table, or U+FFFD in a text
            // would be written as that byte.
            if (text.size() == 1 && text.at(0) != QChar::ReplacementCharacter) {
                bytes.insert(text.at(0).unicode(), char(byte));
            }
        }
        return bytes;
    }();
    return table;
}

// windows-1251 bytes of text; a character the code page lacks goes through unrepresentable(), which
// returns its replacement as ASCII.
template<typename Replace> QByteArray toWindows1251(QStringView text, Replace unrepresentable) {
    const auto& table = windows1251Bytes();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        // A surrogate pair is joined into one code point, so that its replacement is made once for
        // the whole character: D83D DE00 becomes U+1F600 and, in a page, &#128512;.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // ASCII goes through untouched, markup characters included, so the tags of a page stay
        // tags.
        if (code < 0x80) {
            bytes.append(char(code));
        } else if (const auto found = table.constFind(code); found != table.constEnd()) {
            bytes.append(found.value());
        } else {
            bytes.append(unrepresentable(code));
        }
    }
    return bytes;
}

// Decimal form: U+4E2D gives &#20013;.
QByteArray characterReference(char32_t code) {
    return "&#" + QByteArray::number(quint32(code)) + ';';
}

// A header value on one line. Word writes 8-bit locations in the page's code page; a location with
// characters beyond it keeps them as percent-encoded UTF-8.
QByteArray headerValue(QString value) {
    // A line break inside the value would end the header early, so each CR and each LF becomes a
    // space; a CR LF pair leaves two.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // For instance é, which windows-1251 lacks, becomes %C3%A9, while Cyrillic letters stay single
    // bytes.
    return toWindows1251(
        value, [](char32_t code) { return QString::fromUcs4(&code, 1).toUtf8().toPercentEncoding(); });
}

// Encodes bytes as quoted-printable text. Line ends of the input, LF or CR LF, become real CR LF
// line ends, while a CR standing alone is escaped as =0D. Pieces go out through put, which counts
// the current line's length and breaks it softly, so an escape is never split over two lines.
QByteArray encodeQuotedPrintable(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    qsizetype lineLength = 0;
    const auto put = [&](QByteArrayView piece) {
        // Leave room for the "=" of a soft line break.
        if (lineLength + piece.size() > lineLimit - 1) {
            out.append("=\r\n");
            lineLength = 0;
        }
        out.append(piece);
        lineLength += piece.size();
    };
    // Tells whether a line ends at this position; the end of the data counts as one. A space or
    // tab just before it has to be escaped, since blanks at the end of an encoded line may be
    // dropped on the way.
    const auto endsLine = [&](qsizetype at) {
        return at >= bytes.size() || bytes.at(at) == '\n' ||
               (bytes.at(at) == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n');
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = uchar(bytes.at(i));
        if (byte == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            // The CR is dropped here because the LF that follows writes the whole CR LF.
            continue;
        }
        if (byte == '\n') {
            out.append(crlf);
            lineLength = 0;
        } else if ((byte >= 33 && byte <= 126 && byte != '=') ||
                   ((byte == ' ' || byte == '\t') && !endsLine(i + 1))) {
            put(QByteArrayView(bytes.constData() + i, 1));
        } else {
            // The high and low half of the byte as upper-case hex digits: 0xC0 becomes =C0 and the
            // equals sign itself =3D.
            char escaped[3] = {'=', "0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 0xF]};
            put(QByteArrayView(escaped, 3));
        }
    }
    return out;
}

// Cuts the single line toBase64 gives into lines of 76. 100 bytes make 136 characters, hence a
// line of 76 and one of 60. Breaks go only between lines, as appendPart ends the body itself.
QByteArray encodeBase64(const QByteArray& bytes) {
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    out.reserve(text.size() + text.size() / lineLimit * 2);
    for (qsizetype at = 0; at < text.size(); at += lineLimit) {
        if (at > 0) {
            out.append(crlf);
        }
        out.append(text.mid(at, lineLimit));
    }
    return out;
}

// Writes one part: delimiter line, headers, an empty line and the body, which must already be in
// the named transfer encoding. An empty location or contentId leaves its header out.
void appendPart(QByteArray& out, const QString& location, const QString& contentId,
                const QByteArray& contentType, const char* transferEncoding, const QByteArray& body) {
    out.append("--").append(boundary).append(crlf);
    if (!location.isEmpty()) {
        out.append("Content-Location: ").append(headerValue(location)).append(crlf);
    }
    if (!contentId.isEmpty()) {
        out.append("Content-ID: <").append(headerValue(contentId)).append('>').append(crlf);
    }
    out.append("Content-Transfer-Encoding: ").append(transferEncoding).append(crlf);
    out.append("Content-Type: ").append(contentType).append(crlf);
    // The empty line ends the headers. The CR LF after the body belongs to the next delimiter by
    // MIME's rules, so it does not lengthen the part's content.
    out.append(crlf).append(body).append(crlf);
}

// Looks only at how the type begins, so parameters after text/css do not matter. Both composeMht
// and newPart choose quoted-printable over base64 by it.
bool isStyleSheet(const QString& contentType) {
    return contentType.trimmed().startsWith(QLatin1String("text/css"), Qt::CaseInsensitive);
}

// ---- reading

QByteArray withLfLineEnds(QByteArray bytes) {
    return bytes.replace("\r\n", "\n");
}

// GMime returns null for a header or parameter that is absent; it becomes an empty string, which
// the callers test with isEmpty.
QString fromGChars(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Strips the brackets only as a pair: <page@x> gives page@x, while an id with just one of them
// stays as it is.
QString withoutAngleBrackets(QString id) {
    id = id.trimmed();
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>'))) {
        id = id.mid(1, id.size() - 2);
    }
    return id;
}

// The part's bytes with the transfer encoding undone: writing a data wrapper to a stream decodes
// it. A part without content gives an empty array.
QByteArray partBytes(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) {
        return {};
    }
    GObjectPtr<GMimeStream> sink(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, sink.get());
    const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
    // Copies the bytes, because the array belongs to the sink and goes with it on return.
    return QByteArray(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
}

// Puts the type back together as text, the media type in lower case and each parameter value in
// quotes, e.g. text/css; charset="windows-1251".
QString contentTypeText(GMimeContentType* type) {
    const std::unique_ptr<char, GFree> mimeType(g_mime_content_type_get_mime_type(type));
    QString text = QString::fromUtf8(mimeType.get()).toLower();
    GMimeParamList* parameters = g_mime_content_type_get_parameters(type);
    const int count = parameters ? g_mime_param_list_length(parameters) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeParam* parameter = g_mime_param_list_get_parameter_at(parameters, i);
        QString value = fromGChars(g_mime_param_get_value(parameter));
        // Backslashes are doubled before quotes are escaped; the other way round, the backslash
        // added before a quote would be doubled too.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        text += QLatin1String("; ") + fromGChars(g_mime_param_get_name(parameter)) + QLatin1String("=\"") +
                value + QLatin1Char('"');
    }
    return text;
}

// A page that names no charset in its header still declares one in its meta element as a rule.
QByteArray charsetOfPage(GMimeObject* part, const QByteArray& bytes) {
    // The header's charset wins over the page's own declaration, and utf-8 is the answer when
    // neither is there.
    if (const char* charset = g_mime_object_get_content_type_parameter(part, "charset")) {
        return QByteArray(charset);
    }
    // Fits both forms of the declaration: charset="..." as an attribute of its own, and
    // charset=... inside a content attribute.
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*charset\s*=\s*["']?([A-Za-z0-9_.:-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // The charset is not known yet, so the start of the page is read as Latin-1, where each byte
    // is one character and ASCII markup can be searched. Only the first 4096 bytes are looked at.
    const auto match = meta.match(QString::fromLatin1(bytes.left(4096)));
    if (match.hasMatch()) {
        return match.captured(1).toLatin1();
    }
    return QByteArrayLiteral("utf-8");
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
    QStringDecoder decoder(charset.constData());
    // An unknown label is far likelier to be a misspelt Russian code page than anything else.
    if (!decoder.isValid()) {
        decoder = QStringDecoder(codepage::windows1251);
    }
    return decoder.decode(bytes);
}

// The types whose data parseMht gives with LF line ends; in any other part a CR LF may be plain
// data and must stay.
bool isTextWithLineEnds(GMimeContentType* type) {
    return g_mime_content_type_is_type(type, "text", "html") ||
           g_mime_content_type_is_type(type, "text", "css");
}

} // namespace

// Builds the whole archive as text, without GMime. The page goes first because no start parameter
// is written, and a reader then takes the first part as the root.
QByteArray composeMht(const MhtDocument& document) {
    QByteArray out;
    out.append("MIME-Version: 1.0").append(crlf);
    out.append("Content-Type: multipart/related; boundary=\"")
        .append(boundary)
        .append("\"; type=\"text/html\"")
        .append(crlf)
        .append(crlf);
    out.append("This document is a Single File Web Page, also known as a Web Archive file.").append(crlf);
    out.append(crlf);

    // Every character is plain windows-1251 or an ASCII reference from here on, which is what
    // makes the charset label on the part true.
    const QByteArray page = toWindows1251(document.html, characterReference);
    appendPart(out, document.location, QString(),
               "text/html; charset=\"" + QByteArray(codepage::windows1251) + '"', "quoted-printable",
               encodeQuotedPrintable(page));
    for (const MhtResource& resource : document.resources) {
        QByteArray type = resource.contentType.trimmed().toLatin1();
        if (isStyleSheet(resource.contentType)) {
            // Only the test uses a lower-case copy; the type itself is written with the letter
            // case it came in.
            if (!type.toLower().contains("charset=")) {
                type.append("; charset=\"").append(codepage::windows1251).append('"');
            }
            appendPart(out, resource.location, resource.contentId, type, "quoted-printable",
                       encodeQuotedPrintable(resource.data));
        } else {
            if (type.isEmpty()) {
                type = QByteArrayLiteral("application/octet-stream");
            }
            appendPart(out, resource.location, resource.contentId, type, "base64",
                       encodeBase64(resource.data));
        }
    }
    // The two hyphens after the boundary mark the end of the multipart.
    out.append("--").append(boundary).append("--").append(crlf);
    return out;
}

namespace {

// An archive as GMime reads it: the top object, its parts in order and which of them is the page.
struct ParsedArchive {
    // Owns the whole tree. The pointers in parts are borrowed from it and hold no reference, so
    // they are valid only while it lives; moving it elsewhere does not disturb them.
    GObjectPtr<GMimeObject> top;
    QList<GMimePart*> parts;
    // Counts within parts, not among the multipart's children, and stays 0 when no part matches
    // the start parameter.
    qsizetype rootIndex = 0;

    // Needs at least one part, which parseArchive makes sure of before it calls this or returns an
    // archive.
    GMimePart* root() const { return parts.at(rootIndex); }
};

// The common entry of parseMht and editMht. A returned archive has at least one part and its root
// is text/html, so neither caller checks again; each failure leaves its reason in *error.
std::optional<ParsedArchive> parseArchive(const QByteArray& bytes, QString* error) {
    // A file of nothing but white space counts as empty too.
    if (bytes.trimmed().isEmpty()) {
        if (error) {
            *error = QStringLiteral("Файл пуст.");
        }
        return std::nullopt;
    }
    initGMime();

    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const std::unique_ptr<GMimeParserOptions, ParserOptionsFree> options(g_mime_parser_options_new());
    // Word writes 8-bit header values, such as Russian file names, in the page's code page.
    const char* fallbackCharsets[] = {"utf-8", codepage::windows1251, nullptr};
    // The order matters: utf-8 rejects most text in another encoding, while windows-1251 accepts
    // nearly any bytes and would hide utf-8 if it were tried first.
    g_mime_parser_options_set_fallback_charsets(options.get(), fallbackCharsets);
    ParsedArchive archive;
    archive.top.reset(g_mime_parser_construct_part(parser.get(), options.get()));

    const auto fail = [error](const QString& reason) -> std::optional<ParsedArchive> {
        if (error) {
            *error = reason;
        }
        return std::nullopt;
    };
    const QString notAnArchive =
        QStringLiteral("Это не веб-архив: в файле нет страницы MIME (multipart/related или text/html).");
    GMimeObject* top = archive.top.get();
    if (!top) {
        return fail(notAnArchive);
    }

    if (GMIME_IS_MULTIPART(top)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(top);
        const QString start =
            withoutAngleBrackets(fromGChars(g_mime_object_get_content_type_parameter(top, "start")));
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
            GMimeObject* child = g_mime_multipart_get_part(multipart, i);
            // Nested multiparts and messages are passed over in parts but stay in the tree, so
            // editMht still writes them out.
            if (!GMIME_IS_PART(child)) {
                continue;
            }
            if (!start.isEmpty() && fromGChars(g_mime_object_get_content_id(child)) == start) {
                // Taken before the append, the size is the index this part is about to get: with
                // two parts stored, a match on the third sets 2.
                archive.rootIndex = archive.parts.size();
            }
            archive.parts.append(GMIME_PART(child));
        }
        if (archive.parts.isEmpty()) {
            return fail(QStringLiteral("В веб-архиве нет ни одной части."));
        }
    } else if (GMIME_IS_PART(top) &&
               g_mime_content_type_is_type(g_mime_object_get_content_type(top), "text", "html")) {
        archive.parts.append(GMIME_PART(top));
    } else {
        return fail(notAnArchive);
    }

    // Checked after the root is settled, because the start parameter may name a picture or a style
    // sheet.
    if (!g_mime_content_type_is_type(g_mime_object_get_content_type(GMIME_OBJECT(archive.root())), "text",
                                     "html")) {
        return fail(QStringLiteral("Главная часть веб-архива — не HTML-страница."));
    }
    return archive;
}

// Wraps bytes that carry no transfer encoding, which the default value says; GMime then applies
// the part's own encoding on writing. The memory stream takes a copy, so callers may pass a
// temporary.
GObjectPtr<GMimeDataWrapper> contentOf(const QByteArray& bytes) {
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    return GObjectPtr<GMimeDataWrapper>(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
}

// The page as the root's new content: windows-1251 with LF line ends (the writer makes them CR LF), its
// meta element naming the code page the part is now in.
QByteArray pageBytes(QString html) {
    static const QRegularExpression metaCharset(
        QStringLiteral(R"((<meta\b[^>]*charset\s*=\s*["']?)[A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Each declaration that matches is changed. The first group keeps all up to the value, the
    // opening quote included, so <meta charset="utf-8"> becomes <meta charset="windows-1251">.
    html.replace(metaCharset, QStringLiteral("\\1") + QLatin1String(codepage::windows1251));
    // All CRs go, lone ones as well, which leaves LF as the only line end in the page.
    html.remove(QLatin1Char('\r'));
    if (!html.endsWith(QLatin1Char('\n'))) {
        html += QLatin1Char('\n');
    }
    return toWindows1251(html, characterReference);
}

// Makes a part the caller owns and must release. Its data are given raw, and the encoding set at
// the end decides how they are written.
GMimePart* newPart(const MhtResource& resource) {
    const QByteArray type = resource.contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLatin1();
    const qsizetype slash = type.indexOf('/');
    GMimePart* part =
        slash > 0 ? g_mime_part_new_with_type(type.left(slash).constData(), type.mid(slash + 1).constData())
                  : g_mime_part_new_with_type("application", "octet-stream");
    if (!resource.location.isEmpty()) {
        g_mime_part_set_content_location(part, headerValue(resource.location).constData());
    }
    if (!resource.contentId.isEmpty()) {
        g_mime_object_set_content_id(GMIME_OBJECT(part), headerValue(resource.contentId).constData());
    }
    // The part takes its own reference to the content, so the temporary wrapper can be released at
    // the end of this statement.
    g_mime_part_set_content(part, contentOf(resource.data).get());
    g_mime_part_set_content_encoding(part, isStyleSheet(resource.contentType)
                                               ? GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE
                                               : GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

// A lone page that gains parts becomes the first part of a multipart/related archive.
GObjectPtr<GMimeObject> relatedAround(GMimeObject* page) {
    GMimeMultipart* multipart = g_mime_multipart_new_with_subtype("related");
    g_mime_multipart_set_boundary(multipart, boundary);
    GMimeObject* object = GMIME_OBJECT(multipart);
    g_mime_object_set_content_type_parameter(object, "type", "text/html");
    g_mime_object_prepend_header(object, "MIME-Version", "1.0", nullptr);
    g_mime_multipart_set_prologue(multipart, "This document is a Single File Web Page, also known as a Web "
                                             "Archive file.");
    // MIME-Version belongs to the top of the message only, and the page is no longer the top. Its
    // other headers, such as Content-Location, stay with it.
    g_mime_object_remove_header(page, "MIME-Version");
    g_mime_multipart_add(multipart, page);
    return GObjectPtr<GMimeObject>(object);
}

QByteArray written(GMimeObject* top) {
    GObjectPtr<GMimeStream> sink(g_mime_stream_mem_new());
    GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(sink.get()));
    // The parts read keep their CR LF; what GMime writes itself ends lines in a bare LF. The filter
    // leaves the first alone and makes the second CR LF, so the archive is CR LF throughout, its
    // preamble included (the DOS newline format of the writer's options misses that).
    GObjectPtr<GMimeFilter> dos(g_mime_filter_unix2dos_new(FALSE));
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), dos.get());
    g_mime_object_write_to_stream(top, nullptr, filtered.get());
    // The filtered stream has to be flushed before the sink's array is read, so that nothing is
    // left behind in it.
    g_mime_stream_flush(filtered.get());
    const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
    return QByteArray(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
}

} // namespace

// The parsed archive stays in scope to the end, since the part pointers used below are borrowed
// from it; the document returned holds copies only.
std::optional<MhtDocument> parseMht(const QByteArray& bytes, QString* error) {
    const std::optional<ParsedArchive> archive = parseArchive(bytes, error);
    if (!archive) {
        return std::nullopt;
    }
    GMimePart* root = archive->root();
    GMimeObject* rootObject = GMIME_OBJECT(root);

    MhtDocument document;
    document.location = fromGChars(g_mime_part_get_content_location(root));
    // The charset is looked for in the same bytes that are then decoded.
    const QByteArray page = withLfLineEnds(partBytes(root));
    document.html = decodeText(page, charsetOfPage(rootObject, page));
    for (qsizetype i = 0; i < archive->parts.size(); ++i) {
        // The page is already in html and location, so resources holds the other parts only, in
        // archive order, even when the page is not the first part.
        if (i == archive->rootIndex) {
            continue;
        }
        GMimePart* part = archive->parts.at(i);
        GMimeObject* object = GMIME_OBJECT(part);
        GMimeContentType* type = g_mime_object_get_content_type(object);
        MhtResource resource;
        resource.location = fromGChars(g_mime_part_get_content_location(part));
        resource.contentType = contentTypeText(type);
        resource.data = partBytes(part);
        if (isTextWithLineEnds(type)) {
            resource.data = withLfLineEnds(resource.data);
        }
        resource.contentId = withoutAngleBrackets(fromGChars(g_mime_object_get_content_id(object)));
        document.resources.append(resource);
    }
    return document;
}

// Changes the parsed tree in place instead of composing a new archive, so parts that are not
// touched are written from what was read. The root's content and encoding are settled first, and
// only then is a lone page wrapped or a part added.
std::optional<QByteArray> editMht(const QByteArray& archive, const MhtEdit& edit, QString* error) {
    std::optional<ParsedArchive> parsed = parseArchive(archive, error);
    if (!parsed) {
        return std::nullopt;
    }
    GMimePart* root = parsed->root();
    GMimeObject* rootObject = GMIME_OBJECT(root);

    g_mime_part_set_content(root, contentOf(pageBytes(edit.html)).get());
    // The encoding is set only when it differs, as is the charset below, so a header that is
    // already right is left as it was read.
    if (g_mime_part_get_content_encoding(root) != GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE) {
        g_mime_part_set_content_encoding(root, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    }
    if (QByteArray(g_mime_object_get_content_type_parameter(rootObject, "charset")).toLower() !=
        codepage::windows1251) {
        g_mime_object_set_content_type_parameter(rootObject, "charset", codepage::windows1251);
    }
    if (!edit.location.isEmpty()) {
        g_mime_part_set_content_location(root, headerValue(edit.location).constData());
    }

    // Ownership moves here, but root and rootObject stay valid: they point into the same tree.
    GObjectPtr<GMimeObject> top = std::move(parsed->top);
    if (!edit.addedParts.isEmpty() && !GMIME_IS_MULTIPART(top.get())) {
        // Keeps the page alive until the multipart has its own reference; the one held here is
        // released at the end of the block.
        GObjectPtr<GMimeObject> page = std::move(top);
        top = relatedAround(page.get());
    }
    for (const MhtResource& resource : edit.addedParts) {
        // The multipart takes a reference when the part is added, and this pointer gives up the
        // one from newPart on each turn.
        GObjectPtr<GMimePart> part(newPart(resource));
        g_mime_multipart_add(GMIME_MULTIPART(top.get()), GMIME_OBJECT(part.get()));
    }
    return written(top.get());
}
