/*
 * Checks that web archives are composed, parsed and edited correctly, working on bytes in memory
 * with no browser engine. One group of tests sends a document through composeMht and back through
 * parseMht, so a mistake made alike in both would cancel out. The others therefore look at the raw
 * bytes composeMht writes, or feed the parser and editMht archives built by hand here or in
 * ArchiveSamples. Edits are judged twice: by the raw pieces, to see that untouched parts stay
 * identical, and by parsing the result again.
 */
#include "platform/mht/MhtArchive.h"
#include "ArchiveSamples.h"
#include "tests/support/Printers.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Gives the bytes a style sheet part should hold, made without the archive code under test. The
// encoder converts only when its result becomes a QByteArray, which happens in the return
// statement while the encoder still exists; returning the unconverted result through auto would
// leave it referring to a dead local.
QByteArray windows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Binary data that no text encoding passes unharmed: NUL, bare CR and LF, "=" and the upper half
// of the byte range. Three rounds give 768 bytes, or 1024 base64 characters, so the encoded part
// must also be broken over several lines.
QByteArray everyByte() {
    QByteArray bytes;
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            bytes.append(char(byte));
        }
    }
    return bytes;
}

// A page with what quoted-printable must get right: lines far over 76 columns, "=" signs, spaces and
// tabs before line ends, blank lines, Russian text.
MhtDocument lecture() {
    // Twelve sentences on one line, nearly every letter of which grows to three characters such as
    // "=C0", so the encoder has to break the line many times with soft breaks that vanish on
    // reading.
    QString longLine;
    for (int i = 0; i < 12; ++i) {
        longLine += QStringLiteral("Алгоритм — это конечная последовательность шагов, x = y + %1; ").arg(i);
    }
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Лекции/Лекция 1.htm");
    document.html = QStringLiteral("<html>\n<head>\n<meta http-equiv=Content-Type content=\"text/html; "
                                   "charset=windows-1251\">\n<title>Лекция 1</title>\n</head>\n"
                                   "<body lang=RU style='tab-interval:35.4pt'>\n<p class=MsoNormal>") +
                    longLine +
                    QStringLiteral("</p>\n\n<p>\tотступ табуляцией и пробел в конце \n"
                                   "строки=</p>\n<p>Ёлка, ёж, «кавычки», № 5</p>\n</body>\n</html>\n");
    // The order matters to the form test, which looks at the parts by index: binary data first,
    // then a text part, then one with a Content-ID. The third is labelled GIF but holds PNG bytes,
    // as picture() makes PNG by default; the data is only compared byte for byte, never decoded as
    // an image.
    document.resources = {
        {QStringLiteral("file:///C:/Лекции/Лекция 1_files/image001.png"), QStringLiteral("image/png"),
         everyByte(), QString()},
        {QStringLiteral("file:///C:/Лекции/Лекция 1_files/style.css"),
         QStringLiteral("text/css; charset=\"windows-1251\""),
         windows1251(QStringLiteral("/* Стили лекции */\np.MsoNormal { margin-left: 37px; }\n")), QString()},
        {QStringLiteral("file:///C:/Лекции/Лекция 1_files/image002.gif"), QStringLiteral("image/gif"),
         samples::picture(QSize(3, 3)), QStringLiteral("image002.gif@01DA1F2E.6C0B3A40")},
    };
    return document;
}

// For input that must be refused: records a failure if the bytes parse after all, and hands back
// the reason so that the caller can judge its wording.
QString parseError(const QByteArray& bytes) {
    QString error;
    EXPECT_FALSE(parseMht(bytes, &error).has_value());
    return error;
}

TEST(MhtArchiveTest, ComposedArchiveReadsBackAsItWasWritten) {
    const MhtDocument document = lecture();
    QString error;
    const std::optional<MhtDocument> read = parseMht(composeMht(document), &error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    EXPECT_EQ(read->location, document.location);
    EXPECT_EQ(read->html, document.html);
    // The sizes must agree before the loop, since it indexes both lists; a missing part would
    // otherwise read past the end.
    ASSERT_EQ(read->resources.size(), document.resources.size());
    for (qsizetype i = 0; i < document.resources.size(); ++i) {
        EXPECT_EQ(read->resources.at(i), document.resources.at(i)) << "part " << i;
    }
}

TEST(MhtArchiveTest, ComposedArchiveHasTheFormWordWrites) {
    const QByteArray archive = composeMht(lecture());
    EXPECT_TRUE(archive.startsWith("MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\""));
    const QByteArray header = archive.left(archive.indexOf("\r\n\r\n"));
    EXPECT_TRUE(header.contains("type=\"text/html\"")) << header.constData();

    const QList<QByteArray> lines = archive.split('\n');
    // Splitting at LF leaves the CR at the end of each piece. The last piece is what follows the
    // final LF, so it is left out here and must be empty below.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines.at(i).endsWith('\r')) << "line " << i << " ends in a bare LF";
    }
    EXPECT_TRUE(lines.last().isEmpty()) << "the archive ends with CR LF";

    const QByteArray boundary = QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\""))
                                    .match(QString::fromLatin1(header))
                                    .captured(1)
                                    .toLatin1();
    ASSERT_FALSE(boundary.isEmpty());
    QList<QByteArray> bodies;
    // Each turn takes one part from its boundary line up to the CR LF before the next boundary.
    // That search also matches the closing line, which ends the last part. The search for the next
    // start wants CR LF straight after the boundary, so the closing line, with its extra "--",
    // does not match and the loop ends.
    for (qsizetype at = archive.indexOf("--" + boundary + "\r\n"); at >= 0;) {
        const qsizetype next = archive.indexOf("\r\n--" + boundary, at + 1);
        bodies.append(archive.mid(at, next - at));
        at = archive.indexOf("--" + boundary + "\r\n", next);
    }
    // The page and the three resources of lecture(), in that order; the checks by index below rely
    // on it.
    ASSERT_EQ(bodies.size(), 4);
    for (const QByteArray& part : bodies) {
        EXPECT_TRUE(part.contains("\r\nContent-Location: file:///C:/")) << part.left(200).constData();
        for (const QByteArray& line : part.mid(part.indexOf("\r\n\r\n") + 4).split('\n')) {
            // 77 is the 76 permitted columns plus the CR that splitting at LF leaves on the line.
            // Only the text after the part's blank line is measured, because header lines are not
            // encoded.
            EXPECT_LE(line.size(), 77) << "encoded lines keep to 76 columns: " << line.constData();
        }
    }
    EXPECT_TRUE(bodies.at(0).contains("Content-Type: text/html; charset=\"windows-1251\"\r\n"));
    EXPECT_TRUE(bodies.at(0).contains("Content-Transfer-Encoding: quoted-printable\r\n"));
    // "Лекция 1" in windows-1251, "=" and a space before a line end escaped.
    EXPECT_TRUE(bodies.at(0).contains("<title>=CB=E5=EA=F6=E8=FF 1</title>"));
    EXPECT_TRUE(bodies.at(0).contains("<meta http-equiv=3DContent-Type"));
    // Comes from the line in lecture() that ends in a space: a bare space before a line end may be
    // dropped in transport, so quoted-printable has to write it as =20.
    EXPECT_TRUE(bodies.at(0).contains("=20\r\n"));
    EXPECT_TRUE(bodies.at(1).contains("Content-Transfer-Encoding: base64\r\n"));
    EXPECT_TRUE(bodies.at(2).contains("Content-Transfer-Encoding: quoted-printable\r\n"));
    EXPECT_TRUE(bodies.at(3).contains("Content-ID: <image002.gif@01DA1F2E.6C0B3A40>\r\n"));
}

TEST(MhtArchiveTest, TextTheCodePageLacksIsWrittenAsCharacterReferences) {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Lectures/page.htm");
    document.html = QStringLiteral("<p>Галочка ✓, смайлик 😀, евро €, ударение а́</p>");
    const std::optional<MhtDocument> read = parseMht(composeMht(document), nullptr);
    ASSERT_TRUE(read.has_value());
    // The references stay in the page as text, so this page does not read back as it was written.
    // The tick U+2713 becomes 10003. The smiley is two UTF-16 units in the QString but must give
    // one reference, 128512 for U+1F600, not one for each surrogate. The euro sign is in
    // windows-1251 and stays, while the combining accent U+0301 becomes 769 after an ordinary "а".
    EXPECT_EQ(read->html,
              QStringLiteral("<p>Галочка &#10003;, смайлик &#128512;, евро €, ударение а&#769;</p>"));
}

TEST(MhtArchiveTest, StyleSheetWithoutCharsetIsLabelledWindows1251) {
    MhtDocument document;
    document.location = QStringLiteral("file:///C:/Lectures/page.htm");
    document.html = QStringLiteral("<p>x</p>");
    document.resources = {{QStringLiteral("file:///C:/Lectures/page_files/a.css"), QStringLiteral("text/css"),
                           QByteArray("p { color: red; }\n"), QString()},
                          {QStringLiteral("file:///C:/Lectures/page_files/b.css"),
                           QStringLiteral("text/css; charset=\"utf-8\""), QByteArray("p { color: blue; }\n"),
                           QString()}};
    const std::optional<MhtDocument> read = parseMht(composeMht(document), nullptr);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->resources.size(), 2);
    // Only the label is filled in: the bytes must come back unchanged, and the second sheet, which
    // names utf-8 itself, must keep its own charset.
    EXPECT_EQ(read->resources.at(0).contentType, QStringLiteral("text/css; charset=\"windows-1251\""));
    EXPECT_EQ(read->resources.at(0).data, QByteArray("p { color: red; }\n"));
    EXPECT_EQ(read->resources.at(1).contentType, QStringLiteral("text/css; charset=\"utf-8\""));
}

TEST(MhtArchiveTest, WordArchiveIsRead) {
    QString error;
    const std::optional<MhtDocument> read = parseMht(samples::wordPage(), &error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    EXPECT_EQ(read->location, QStringLiteral("file:///C:/Lectures/lecture.htm"));
    EXPECT_TRUE(read->html.contains(QStringLiteral("<p class=MsoNormal>") + samples::wordPageText() +
                                    QStringLiteral("</p>")))
        << read->html.toStdString();
    EXPECT_TRUE(read->html.contains(QStringLiteral("<title>Лекция</title>\n<link rel=Stylesheet")));
    // Lines end in CR LF in the archive but in a plain LF in the parsed page, whatever the parser
    // is given.
    EXPECT_FALSE(read->html.contains(QLatin1Char('\r')));

    ASSERT_EQ(read->resources.size(), 4);
    const QStringList locations = {QStringLiteral("file:///C:/Lectures/lecture_files/image001.png"),
                                   QStringLiteral("file:///C:/Lectures/lecture_files/image002.png"),
                                   QStringLiteral("file:///C:/Lectures/lecture_files/image003.png"),
                                   QStringLiteral("file:///C:/Lectures/lecture_files/style.css")};
    for (qsizetype i = 0; i < locations.size(); ++i) {
        EXPECT_EQ(read->resources.at(i).location, locations.at(i));
    }
    EXPECT_EQ(read->resources.at(0).contentType, QStringLiteral("image/png"));
    EXPECT_EQ(read->resources.at(0).data, samples::picture(QSize(7, 4)));
    // The identifier comes without the angle brackets that surround it in the Content-ID header.
    EXPECT_EQ(read->resources.at(2).contentId, QStringLiteral("image003.png@01DA1F2E.6C0B3A40"));
    EXPECT_EQ(read->resources.at(3).contentType, QStringLiteral("text/css; charset=\"windows-1251\""));
    EXPECT_EQ(read->resources.at(3).data,
              windows1251(QStringLiteral("/* Стили лекции */\np.MsoNormal { margin-left: 37px; }\n")));
}

// Builds a multipart archive around ready-made parts; parameters are added to the Content-Type
// header after the boundary and must begin with their own "; ". The CR LF put after each part
// belongs to the boundary line that follows, so a part's text ends exactly where the caller ended
// it. With no parts, only the headers and the closing line remain.
QByteArray related(const QByteArray& parameters, const QList<QByteArray>& parts) {
    QByteArray archive =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"=_b\"" + parameters + "\r\n\r\n";
    for (const QByteArray& part : parts) {
        archive += "--=_b\r\n" + part + "\r\n";
    }
    return archive + "--=_b--\r\n";
}

QByteArray htmlPart(const QByteArray& contentId, const QByteArray& text) {
    return "Content-Location: file:///C:/" + text + ".htm\r\n" +
           (contentId.isEmpty() ? QByteArray() : "Content-ID: <" + contentId + ">\r\n") +
           "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n<p>" + text + "</p>";
}

TEST(MhtArchiveTest, RootIsThePartStartNamesElseTheFirst) {
    const QByteArray picture = "Content-Location: file:///C:/a.png\r\nContent-Type: image/png\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=";
    struct Case {
        const char* name;
        QByteArray archive;
        QString html;
        QString location;
        // How many parts remain beside the root. Pages that are not the root count too: in the
        // first case these are the page "first" and the picture, hence 2.
        qsizetype resources;
    };
    const Case cases[] = {
        {"start names the second part",
         related("; type=\"text/html\"; start=\"<second@x>\"",
                 {htmlPart("first@x", "first"), htmlPart("second@x", "second"), picture}),
         QStringLiteral("<p>second</p>"), QStringLiteral("file:///C:/second.htm"), 2},
        {"start names no part", related("; start=\"<none@x>\"", {htmlPart("first@x", "first"), picture}),
         QStringLiteral("<p>first</p>"), QStringLiteral("file:///C:/first.htm"), 1},
        {"no start", related(QByteArray(), {htmlPart(QByteArray(), "first"), htmlPart("second@x", "second")}),
         QStringLiteral("<p>first</p>"), QStringLiteral("file:///C:/first.htm"), 1},
        {"a lone page", "MIME-Version: 1.0\r\n" + htmlPart(QByteArray(), "lone"),
         QStringLiteral("<p>lone</p>"), QStringLiteral("file:///C:/lone.htm"), 0},
        {"charset only in the meta element",
         "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<meta http-equiv=3DContent-Type content=3D\"text/html; charset=3Dwindows-1251\"><p>=C4=E0</p>",
         QStringLiteral(
             "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\"><p>Да</p>"),
         QString(), 0},
    };
    // The ASSERT inside leaves the whole test, so the cases after one that fails to parse are not
    // tried; the name in each message tells which case it was.
    for (const Case& test : cases) {
        QString error;
        const std::optional<MhtDocument> read = parseMht(test.archive, &error);
        ASSERT_TRUE(read.has_value()) << test.name << ": " << error.toStdString();
        EXPECT_EQ(read->html, test.html) << test.name;
        EXPECT_EQ(read->location, test.location) << test.name;
        EXPECT_EQ(read->resources.size(), test.resources) << test.name;
    }
}

// Covers input with no archive structure as well as well-formed archives without a usable page.
// With no start parameter the first part is the root, so a picture there is refused even though a
// page follows it.
TEST(MhtArchiveTest, WhatIsNotAnArchiveWithAPageIsRefusedWithAReason) {
    const QByteArray picture = "Content-Location: file:///C:/a.png\r\nContent-Type: image/png\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"blank", QByteArray(" \r\n\r\n ")},
        {"plain text", QStringLiteral("Просто текст, а не веб-архив.\n").toUtf8()},
        {"a bare html file", QByteArray("<html><body><p>page</p></body></html>\n")},
        {"binary", everyByte()},
        {"root that is a picture", related(QByteArray(), {picture, htmlPart(QByteArray(), "page")})},
        {"no parts", related(QByteArray(), {})},
    };
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-я]"));
    for (const auto& test : cases) {
        // The reason must hold at least one Russian letter, since it is meant for the user. The
        // second parse below checks that a caller may pass no place for the reason and still get a
        // refusal.
        const QString error = parseError(test.bytes);
        EXPECT_TRUE(error.contains(cyrillic)) << test.name << ": \"" << error.toStdString() << '"';
        EXPECT_FALSE(parseMht(test.bytes, nullptr).has_value()) << test.name;
    }
}

MhtResource addedPicture(const QString& location, QSize size) {
    return {location, QStringLiteral("image/png"), samples::picture(size), QString()};
}

TEST(MhtArchiveTest, EditReplacesThePageAndKeepsEveryOtherPartByteForByte) {
    const QByteArray original = samples::wordPage();
    MhtEdit edit;
    edit.html =
        QStringLiteral("<html>\n<head>\n<meta http-equiv=Content-Type content=\"text/html; "
                       "charset=windows-1251\">\n</head>\n<body lang=RU>\n<p class=MsoNormal><b>Первая"
                       "</b> лекция ✓</p>\n<p><img src=\"lecture_files/image004.png\"></p>\n</body>\n"
                       "</html>\n");
    edit.addedParts = {
        addedPicture(QStringLiteral("file:///C:/Lectures/lecture_files/image004.png"), QSize(9, 2))};
    QString error;
    const std::optional<QByteArray> edited = editMht(original, edit, &error);
    ASSERT_TRUE(edited.has_value()) << error.toStdString();

    const QList<QByteArray> before = rawPieces(original);
    const QList<QByteArray> after = rawPieces(*edited);
    // rawPieces counts the preamble and the ending as pieces, so the five parts stand at indexes 1
    // to 5. The edit adds one picture, which has to land at index 6, after the old parts and
    // before the ending, now at 7.
    ASSERT_EQ(before.size(), 7) << "preamble, page, three pictures, style sheet, end";
    ASSERT_EQ(after.size(), 8);
    EXPECT_EQ(after.at(0), before.at(0)) << "the archive's headers and preamble";
    EXPECT_EQ(after.at(1).left(after.at(1).indexOf("\r\n\r\n")),
              before.at(1).left(before.at(1).indexOf("\r\n\r\n")))
        << "the page's headers";
    // Guards against an edit that changes nothing, which would pass the comparisons of headers and
    // kept parts.
    EXPECT_NE(after.at(1), before.at(1));
    for (qsizetype i = 2; i < 6; ++i) {
        EXPECT_EQ(after.at(i), before.at(i)) << "part " << i;
    }
    EXPECT_TRUE(after.at(6).contains("Content-Location: file:///C:/Lectures/lecture_files/image004.png\r\n"));
    EXPECT_TRUE(after.at(6).contains("Content-Transfer-Encoding: base64\r\n"));
    EXPECT_EQ(after.at(7), before.at(6)) << "the end";
    const QList<QByteArray> lines = edited->split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines.at(i).endsWith('\r'))
            << "line " << i << " ends in a bare LF: " << lines.at(i).constData();
    }

    const std::optional<MhtDocument> read = parseMht(*edited, &error);
    ASSERT_TRUE(read.has_value()) << error.toStdString();
    EXPECT_EQ(read->location, QStringLiteral("file:///C:/Lectures/lecture.htm"));
    QString expected = edit.html;
    // The tick is not in windows-1251, so it is expected back as a reference. This page already
    // ends in a line feed and gains no second one, unlike the shorter pages in the tests below.
    expected.replace(QStringLiteral("✓"), QStringLiteral("&#10003;"));
    EXPECT_EQ(read->html, expected);
    EXPECT_TRUE(after.at(1).contains("<b>=CF=E5=F0=E2=E0=FF</b>")) << "windows-1251 quoted-printable";
    const std::optional<MhtDocument> old = parseMht(original, nullptr);
    ASSERT_TRUE(old.has_value());
    ASSERT_EQ(read->resources.size(), 5);
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(read->resources.at(i), old->resources.at(i)) << "part " << i;
    }
    EXPECT_EQ(read->resources.at(4), edit.addedParts.at(0));
}

TEST(MhtArchiveTest, EditedArchiveOfAnotherWriterGetsItsPageInWindows1251) {
    const QByteArray picture = "Content-Location: file:///C:/a.png\r\nContent-Type: image/png\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=";
    struct Case {
        const char* name;
        QByteArray archive;
        QString location;
        // Counts the added picture: the page "first", the old picture and the new one make 3. The
        // lone page is no multipart archive and has no other parts, so its 1 shows that the edit
        // made room for the new part.
        qsizetype resources;
    };
    const Case cases[] = {
        {"the root that start names",
         related("; type=\"text/html\"; start=\"<second@x>\"",
                 {htmlPart("first@x", "first"), htmlPart("second@x", "second"), picture}),
         QStringLiteral("file:///C:/second.htm"), 3},
        {"a lone page in utf-8", "MIME-Version: 1.0\r\n" + htmlPart(QByteArray(), "lone"),
         QStringLiteral("file:///C:/lone.htm"), 1},
    };
    for (const Case& test : cases) {
        MhtEdit edit;
        edit.html = QStringLiteral("<meta charset=\"utf-8\"><p>Правка</p>");
        edit.addedParts = {addedPicture(QStringLiteral("file:///C:/new.png"), QSize(2, 2))};
        QString error;
        const std::optional<QByteArray> edited = editMht(test.archive, edit, &error);
        ASSERT_TRUE(edited.has_value()) << test.name << ": " << error.toStdString();
        EXPECT_TRUE(edited->startsWith("MIME-Version: 1.0\r\n")) << test.name;
        EXPECT_TRUE(edited->contains("windows-1251")) << test.name;
        const std::optional<MhtDocument> read = parseMht(*edited, &error);
        ASSERT_TRUE(read.has_value()) << test.name << ": " << error.toStdString();
        // The page asked for says utf-8 but is written in windows-1251, so its meta element has to
        // be changed to match, or a reader trusting it would garble the Russian text. An edited
        // page without a final line feed gets one.
        EXPECT_EQ(read->html, QStringLiteral("<meta charset=\"windows-1251\"><p>Правка</p>\n")) << test.name;
        EXPECT_EQ(read->location, test.location) << test.name;
        ASSERT_EQ(read->resources.size(), test.resources) << test.name;
        EXPECT_EQ(read->resources.last(), edit.addedParts.at(0)) << test.name;
    }
}

TEST(MhtArchiveTest, EditCanMoveThePageToANewLocation) {
    MhtDocument document;
    document.location = QStringLiteral("file:///tmp/page.htm");
    document.html = QStringLiteral("<p>x</p>");
    MhtEdit edit;
    edit.html = QStringLiteral("<p>y</p>");
    // Set only in this test; the edits above leave it empty and expect the page to keep the
    // location it had.
    edit.location = QStringLiteral("file:///srv/course/lection/4.htm");
    const std::optional<QByteArray> edited = editMht(composeMht(document), edit, nullptr);
    ASSERT_TRUE(edited.has_value());
    const std::optional<MhtDocument> read = parseMht(*edited, nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->location, edit.location);
    EXPECT_EQ(read->html, QStringLiteral("<p>y</p>\n"));
}

TEST(MhtArchiveTest, EditOfWhatIsNotAnArchiveIsRefusedWithAReason) {
    // Nothing, text without headers, and binary data: an edit needs an existing archive to work on
    // and must not make a new one from these.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("just text\n"), everyByte()}) {
        QString error;
        EXPECT_FALSE(editMht(bytes, MhtEdit{QStringLiteral("<p>x</p>"), {}, {}}, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
