/*
 * Checks the reading and writing of windows-1251 text lines and the parsing of short dates.
 * Decoding and dates are compared with what Qt's converter and locale give for the same input,
 * while encoding is pinned byte by byte and then read back. The last test covers paths that cannot
 * be written or read.
 */
#include "platform/os/TextFile.h"
#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"

#include <QDir>

#include <QDate>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/CodePage.h"
#include "core/ShortDate.h"

namespace {

// The lines as Qt's converter and QString's own splitting give them.
QStringList linesByConverter(const QByteArray& bytes) {
    QStringDecoder decoder(codepage::windows1251);
    QString text = decoder.decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting leaves an empty last piece after a closing line end and for empty text. One piece
    // is dropped, not all empty ones, so "\n\n" still counts as two empty lines and "" as none.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

TEST(TextFileTest, LinesDecodeAsQtsConverterDecodesThemWithEveryLineEnd) {
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += char(byte);
    }
    // A carriage return goes with the line feed right after it and otherwise stays in the text:
    // "a\r\r\nb" gives "a\r" and "b".
    const QByteArray cases[] = {
        everyByte,
        everyByte + "\r\n" + everyByte + "\r\n",
        "",
        "\r\n",
        "\n\n",
        "a\r\r\nb",
        "a\rb\r",
        "\r\r\n\r",
        "\xC8\xE2\xE0\xED\xEE\xE2\n\x98\x88\xB9\r\n\r\n",
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(os::decodeLines(bytes), linesByConverter(bytes)) << bytes.toHex().constData();
    }
}

TEST(TextFileTest, ShortDatesReadAsTheRussianLocaleReadsThem) {
    const char* const texts[] = {
        "05.03.2024",  "31.12.1999", "29.02.2024", "29.02.2023", "31.04.2024", "00.01.2024",
        "01.13.2024",  "01.01.0000", "01.01.0001", "5.3.2024",   "05.03.24",   " 05.03.2024",
        "05.03.2024 ", "05/03/2024", "05.03.+024", "٠٥.٠٣.٢٠٢٤", "",           "xx.xx.xxxx"};
    for (const char* text : texts) {
        const QString date = QString::fromUtf8(text);
        EXPECT_EQ(shortdate::fromText(date), shortdate::locale().toDate(date, QLocale::ShortFormat)) << text;
    }
    // Two invalid dates also compare equal, so one date is checked by its value.
    EXPECT_EQ(shortdate::fromText(QStringLiteral("05.03.2024")), QDate(2024, 3, 5));
}

TEST(TextFileTest, LinesAreWindows1251WithCrLfAfterEveryLineAndNoMark) {
    const QByteArray bytes = os::encodeLines({QStringLiteral("Иванов"), QString(), QStringLiteral("12 C")});
    EXPECT_EQ(bytes, QByteArray("\xC8\xE2\xE0\xED\xEE\xE2\r\n\r\n12 C\r\n"));
    EXPECT_EQ(os::decodeLines(bytes),
              (QStringList{QStringLiteral("Иванов"), QString(), QStringLiteral("12 C")}));
    EXPECT_EQ(os::decodeLines(QByteArray("a\nb")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(TextFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    QTemporaryDir folder;
    // The usersfile folder is not created here, so the file cannot be opened for writing.
    const QString missingDirectory = QDir(folder.path()).filePath(QStringLiteral("usersfile/x.dat"));
    EXPECT_THROW(os::writeLines(missingDirectory, {QStringLiteral("a")}), FileError);
    EXPECT_FALSE(QFile::exists(missingDirectory));
    const QString missingFile = QDir(folder.path()).filePath(QStringLiteral("x.dat"));
    EXPECT_THROW(os::readPlainFile(missingFile), FileError);
}

} // namespace
