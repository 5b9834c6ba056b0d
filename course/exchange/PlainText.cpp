/*
 * Turns HTML or loosely laid out text into trimmed plain text, noting pictures and media that are
 * lost on the way. The conversion walks the string once from left to right: tags become line
 * breaks, spaces, marks or nothing, entities are decoded, and white space is held back until a
 * character follows it; the result then goes through the same line tidying that callers can use
 * alone. The HTML guess uses the same entity decoder as the conversion, so both agree on what an
 * entity is. The only state shared between calls is constant tables, which matters because readers
 * run on several threads.
 */
#include "course/exchange/PlainText.h"

#include <QHash>
#include <QStringList>

namespace exchange {

namespace {

// Names match by exact case. Each value is a single UTF-16 unit, and a name must be short enough
// for the look ahead in decodeEntity. The value '\0' marks an entity that is recognised but yields
// no character.
const QHash<QString, char16_t>& namedEntities() {
    static const QHash<QString, char16_t> entities = {
        {QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},     {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},  {QStringLiteral("apos"), u'\''},  {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("laquo"), u'«'}, {QStringLiteral("raquo"), u'»'},  {QStringLiteral("mdash"), u'—'},
        {QStringLiteral("ndash"), u'–'}, {QStringLiteral("hellip"), u'…'}, {QStringLiteral("copy"), u'©'},
        {QStringLiteral("reg"), u'®'},   {QStringLiteral("deg"), u'°'},    {QStringLiteral("times"), u'×'},
        {QStringLiteral("minus"), u'−'}, {QStringLiteral("plusmn"), u'±'}, {QStringLiteral("middot"), u'·'},
        {QStringLiteral("bull"), u'•'},  {QStringLiteral("ldquo"), u'“'},  {QStringLiteral("rdquo"), u'”'},
        {QStringLiteral("lsquo"), u'‘'}, {QStringLiteral("rsquo"), u'’'},  {QStringLiteral("bdquo"), u'„'},
        {QStringLiteral("le"), u'≤'},    {QStringLiteral("ge"), u'≥'},     {QStringLiteral("ne"), u'≠'},
        {QStringLiteral("asymp"), u'≈'}, {QStringLiteral("infin"), u'∞'},  {QStringLiteral("sup2"), u'²'},
        {QStringLiteral("sup3"), u'³'},  {QStringLiteral("frac12"), u'½'}, {QStringLiteral("euro"), u'€'},
        {QStringLiteral("sect"), u'§'},  {QStringLiteral("shy"), u'\0'},   {QStringLiteral("larr"), u'←'},
        {QStringLiteral("rarr"), u'→'},  {QStringLiteral("uarr"), u'↑'},   {QStringLiteral("darr"), u'↓'},
        {QStringLiteral("alpha"), u'α'}, {QStringLiteral("beta"), u'β'},   {QStringLiteral("gamma"), u'γ'},
        {QStringLiteral("delta"), u'δ'}, {QStringLiteral("pi"), u'π'},     {QStringLiteral("sigma"), u'σ'},
        {QStringLiteral("omega"), u'ω'}, {QStringLiteral("lambda"), u'λ'}, {QStringLiteral("mu"), u'μ'},
    };
    return entities;
}

// Expects the lower-case name that tagName gives. Opening and closing tags both count, and
// lineBreak keeps the pair from making an empty line.
bool isBlock(const QString& tag) {
    static const QStringList blocks = {
        QStringLiteral("p"),  QStringLiteral("div"),        QStringLiteral("li"),    QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("tr"),         QStringLiteral("table"), QStringLiteral("h1"),
        QStringLiteral("h2"), QStringLiteral("h3"),         QStringLiteral("h4"),    QStringLiteral("h5"),
        QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("pre"),   QStringLiteral("hr"),
        QStringLiteral("dt"), QStringLiteral("dd")};
    return blocks.contains(tag);
}

// Pictures are not listed, as htmlToText marks them separately.
bool isMedia(const QString& tag) {
    static const QStringList media = {QStringLiteral("audio"),  QStringLiteral("video"),
                                      QStringLiteral("object"), QStringLiteral("embed"),
                                      QStringLiteral("iframe"), QStringLiteral("source")};
    return media.contains(tag);
}

// The entity that starts at position (an '&'); appends its character and returns its length, or 0
// when it is no entity, so that the '&' stays as written.
qsizetype decodeEntity(const QString& html, qsizetype position, QString& out) {
    // The longest entity is 12 characters with its '&' and ';': no further look ahead, so that a text
    // of many '&' is read in one pass.
    constexpr qsizetype longest = 12;
    // mid() stops at the end of the text, so an '&' in last place gives an empty view and the
    // result 0.
    const qsizetype semicolon = QStringView(html).mid(position + 1, longest).indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        return 0;
    }
    const qsizetype end = position + 1 + semicolon;
    // With &lt; at position 5 the semicolon is 2 characters into the view, end is 8, the name is
    // "lt" and the returned length is 8 - 5 + 1 = 4.
    const QString name = html.mid(position + 1, end - position - 1);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // &#x41; is read as hexadecimal 41 and &#65; as decimal 65, both 'A'. A bare '#' leaves no
        // digits, so the parse fails and the text stays as written.
        const uint code = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, numbers beyond Unicode and surrogate halves stand for no character.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return 0;
        }
        const char32_t character = char32_t(code);
        // Characters above 0xFFFF take two UTF-16 units, so a string is appended rather than one
        // QChar. The no-break space becomes an ordinary one.
        out += code == 0xA0 ? QString(QLatin1Char(' ')) : QString::fromUcs4(&character, 1);
        return end - position + 1;
    }
    const auto found = namedEntities().constFind(name);
    if (found == namedEntities().constEnd()) {
        return 0;
    }
    // For a soft hyphen nothing is appended but the full length is still returned, so callers must
    // judge success by the length and not by the output.
    if (*found != u'\0') {
        out += QChar(*found);
    }
    return end - position + 1;
}

// Latin letters only, so that '<' before a Cyrillic word is not taken for a tag.
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Takes what stands between '<' and '>': "/P class=x" gives "p", "br/" gives "br", and " 3 " gives
// an empty name because a space comes first. The colon keeps prefixed names such as "o:p" whole.
QString tagName(QStringView tag) {
    qsizetype start = 0;
    if (start < tag.size() && tag[start] == QLatin1Char('/')) {
        ++start;
    }
    qsizetype end = start;
    while (end < tag.size() && (tag[end].isLetterOrNumber() || tag[end] == QLatin1Char(':'))) {
        ++end;
    }
    return tag.mid(start, end - start).toString().toLower();
}

// A link to a file the question carried (Moodle's @@PLUGINFILE@@) or to a sound or video, which
// Moodle plays in place of the link.
bool linksToMedia(QStringView tag) {
    if (tag.contains(u"@@PLUGINFILE@@")) {
        return true;
    }
    // Read by hand, as the readers run on several threads at once.
    const qsizetype attribute = tag.indexOf(u"href", 0, Qt::CaseInsensitive);
    if (attribute < 0) {
        return false;
    }
    // Steps over the four letters of href.
    qsizetype at = attribute + 4;
    const auto skipSpaces = [&] {
        while (at < tag.size() && tag[at].isSpace()) {
            ++at;
        }
    };
    skipSpaces();
    if (at >= tag.size() || tag[at] != QLatin1Char('=')) {
        return false;
    }
    ++at;
    skipSpaces();
    qsizetype end = at;
    if (at < tag.size() && (tag[at] == QLatin1Char('"') || tag[at] == QLatin1Char('\''))) {
        // The closing quote is looked up before at moves, since tag[at] still names the opening
        // one. If it is missing, the value runs to the end of the tag.
        end = tag.indexOf(tag[at], at + 1);
        ++at;
        if (end < 0) {
            end = tag.size();
        }
    } else {
        while (end < tag.size() && !tag[end].isSpace()) {
            ++end;
        }
    }
    // The query and the fragment are cut off and case is dropped, so "Song.MP3?x=1#t=10" is
    // compared as "song.mp3".
    const QString target = tag.mid(at, end - at)
                               .toString()
                               .section(QLatin1Char('?'), 0, 0)
                               .section(QLatin1Char('#'), 0, 0)
                               .toLower();
    static const QStringList mediaSuffixes = {
        QStringLiteral(".mp3"), QStringLiteral(".wav"), QStringLiteral(".ogg"),  QStringLiteral(".oga"),
        QStringLiteral(".m4a"), QStringLiteral(".aac"), QStringLiteral(".flac"), QStringLiteral(".wma"),
        QStringLiteral(".mp4"), QStringLiteral(".m4v"), QStringLiteral(".webm"), QStringLiteral(".ogv"),
        QStringLiteral(".avi"), QStringLiteral(".mov"), QStringLiteral(".flv"),  QStringLiteral(".swf")};
    for (const QString& suffix : mediaSuffixes) {
        if (target.endsWith(suffix)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool looksLikeHtml(const QString& text) {
    // A tag: '<', a letter (after '/' for a closing one), and a '>' later on; an entity: '&', a name
    // or a number, ';'. Read by hand, as the readers run on several threads at once.
    const qsizetype lastClose = text.lastIndexOf(QLatin1Char('>'));
    // The last '>' is found once beforehand, so no '<' needs a search of its own. In "2 < 3" a
    // space follows, and in "a<b" no '>' comes later, so neither counts as a tag.
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        qsizetype name = i + 1;
        if (name < text.size() && text[name] == QLatin1Char('/')) {
            ++name;
        }
        if (name < text.size() && isAsciiLetter(text[name]) && lastClose > name) {
            return true;
        }
    }
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0; i = text.indexOf(QLatin1Char('&'), i + 1)) {
        QString decoded;
        // Only the length matters here; the decoded character is thrown away.
        if (decodeEntity(text, i, decoded) > 0) {
            return true;
        }
    }
    return false;
}

PlainText htmlToText(const QString& html) {
    PlainText plain;
    QString out;
    out.reserve(html.size());
    // White space is remembered, not written, until a visible character follows. For "a", spaces,
    // a paragraph tag, a space and "b", the break clears the first space and the line start
    // swallows the second, giving "a", a line end and "b".
    bool pendingSpace = false;
    // Paragraphs and breaks give one line end each, never an empty line between them.
    const auto lineBreak = [&] {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) {
            out += QLatin1Char('\n');
        }
        pendingSpace = false;
    };
    const auto character = [&](const auto& text) {
        if (pendingSpace && !out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) {
            out += QLatin1Char(' ');
        }
        pendingSpace = false;
        out += text;
    };
    // The next '>' at or after a position, found once for all the '<' before it; -1 when none is left.
    qsizetype nextClose = 0;
    // Relies on i only growing: a cached '>' serves every '<' before it, and -1 stays, so no
    // further search is made. Starting from 0 forces the first search, as from is at least 1.
    const auto closeAfter = [&](qsizetype from) {
        if (nextClose >= 0 && nextClose < from) {
            nextClose = html.indexOf(QLatin1Char('>'), from);
        }
        return nextClose;
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            // Comments are handled before tags because they may contain '>' themselves; an
            // unclosed one swallows the rest of the text.
            if (html.mid(i, 4) == QStringLiteral("<!--")) {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            const qsizetype end = closeAfter(i + 1);
            // A view, not a copy: a lone '<' far before the next '>' costs nothing.
            const QStringView tag = end < 0 ? QStringView() : QStringView(html).mid(i + 1, end - i - 1);
            const QString name = tagName(tag);
            if (end < 0 || name.isEmpty()) {
                character(c); // a lone '<', as in "2 < 3"
                ++i;
                continue;
            }
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (!closing && (name == QStringLiteral("script") || name == QStringLiteral("style"))) {
                // What lies between these tags is code, not text, so reading resumes after the
                // closing tag. Without a closing tag the rest is dropped.
                const qsizetype close =
                    html.indexOf(QStringLiteral("</") + name, end + 1, Qt::CaseInsensitive);
                const qsizetype closeEnd = close < 0 ? -1 : html.indexOf(QLatin1Char('>'), close);
                i = closeEnd < 0 ? html.size() : closeEnd + 1;
                continue;
            }
            if (name == QStringLiteral("br") || isBlock(name)) {
                lineBreak();
            } else if (name == QStringLiteral("img")) {
                plain.hadPicture = true;
            } else if (isMedia(name)) {
                plain.hadMedia = true;
            } else if (name == QStringLiteral("a") && linksToMedia(tag)) {
                plain.hadMedia = true;
            } else if (name == QStringLiteral("td") || name == QStringLiteral("th")) {
                // Keeps neighbouring table cells apart: cells "a" and "b" in one row give "a b".
                pendingSpace = true;
            }
            // Tags with no branch above vanish without a space, so H2O with its 2 in a subscript
            // tag stays "H2O".
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('&')) {
            QString decoded;
            if (const qsizetype length = decodeEntity(html, i, decoded); length > 0) {
                // A soft hyphen decodes to nothing; calling character() for it would write out the
                // pending space too early. When nothing is decoded at all, the '&' falls through
                // and is written as an ordinary character.
                if (!decoded.isEmpty()) {
                    character(decoded);
                }
                i += length;
                continue;
            }
        }
        // Line ends in the source are mere white space here, as in HTML; only tags make new lines.
        if (c.isSpace()) {
            pendingSpace = true;
        } else {
            character(c);
        }
        ++i;
    }
    // Removes, among others, the line end left by the last closing block tag.
    plain.text = tidyLines(out);
    return plain;
}

QString tidyLines(const QString& text) {
    // Shortcut for a single line, where trimming is all there is to do.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text.trimmed();
    }
    QString unified = text;
    // The pair has to be replaced first; otherwise its '\r' would become a second '\n' and each
    // line end would turn into an empty line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : unified.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Empty lines are dropped only until the first line with text; those between lines stay. "
        // a ", an empty line, " b" and a final line end give "a", an empty line and "b".
        if (!trimmed.isEmpty() || !lines.isEmpty()) {
            lines << trimmed;
        }
    }
    // A text of blank lines has left lines empty, so this loop is not entered and the result is an
    // empty string.
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace exchange
