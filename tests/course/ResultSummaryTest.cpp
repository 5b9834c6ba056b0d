/*
 * Checks that a result file, handed over as lines, as bytes or as a path, gives either a summary
 * or a refusal text, and that the refusal tells what was wrong. Most tests start from scored(),
 * which builds a complete set of 47 lines, and spoil one thing in it, so that a refusal has one
 * possible cause. The refusals for an undefined byte are compared whole across the three ways of
 * reading; the table of bad values compares a part of the text.
 */
#include "course/ResultSummaryReader.h"
#include "platform/os/TextFile.h"
#include "tests/support/ResultFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A scored attempt's 47 lines with the summary lines 44 to 47 replaced.
QStringList scored(const QString& points, const QString& percentage, const QString& grade,
                   const QString& date) {
    QStringList lines;
    for (int i = 0; i < 40; ++i) {
        lines << QString();
    }
    lines << QStringLiteral("ИВТ-21") << QStringLiteral("Иванов") << QStringLiteral("Иван") << points
          << percentage << grade << date;
    return lines;
}

TEST(ResultSummaryTest, AScoredFileGivesItsSevenSummaryLines) {
    const ResultReading reading = ResultSummaryReader::read(resultFixture("complete-attempt.dat"));
    // ASSERT ends the test here when there is no summary, because the next line dereferences it;
    // the refusal is printed to tell why.
    ASSERT_TRUE(reading.summary) << reading.refusal.toStdString();
    const ResultSummary& summary = *reading.summary;
    EXPECT_EQ(summary.group, QStringLiteral("ИВТ-21"));
    EXPECT_EQ(summary.surname, QStringLiteral("Смит/Джонс\\"));
    EXPECT_EQ(summary.firstName, QStringLiteral("Анна"));
    EXPECT_EQ(summary.points, 1);
    EXPECT_EQ(summary.percentage, 2);
    EXPECT_EQ(summary.grade, 2);
    EXPECT_EQ(summary.date, QDate(2026, 12, 20));
    EXPECT_TRUE(reading.refusal.isEmpty());
}

TEST(ResultSummaryTest, AFileThatCannotBeListedIsRefusedNamingTheReason) {
    struct Case {
        const char* what;
        QStringList lines;
        const char* reason;
    } cases[] = {
        {"no lines", {}, "только 0 из 47 строк"},
        {"points not a number",
         scored(QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("2"),
                QStringLiteral("20.12.2026")),
         "в строке 44 не целое число: «abc»"},
        {"empty percentage",
         scored(QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("20.12.2026")),
         "в строке 45 не целое число: «»"},
        {"a fraction for the grade",
         scored(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.5"),
                QStringLiteral("20.12.2026")),
         "в строке 46 не целое число: «2.5»"},
        {"a blank before the number",
         scored(QStringLiteral(" 1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20.12.2026")),
         "в строке 44 не целое число"},
        {"beyond 32 bits",
         scored(QStringLiteral("2147483648"), QStringLiteral("2"), QStringLiteral("2"),
                QStringLiteral("20.12.2026")),
         "в строке 44 не целое число"},
        {"no such day",
         scored(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("31.02.2026")),
         "в строке 47 не дата: «31.02.2026»"},
        {"another date format",
         scored(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2026-12-20")),
         "в строке 47 не дата"},
    };
    // Each reason is looked for as a part of the refusal, so a row may give just its beginning.
    // 2147483648 is one more than a signed 32-bit integer holds, and 31.02.2026 has the right
    // shape but names a day that does not exist.
    for (const Case& c : cases) {
        const ResultReading reading = ResultSummaryReader::read(c.lines);
        EXPECT_FALSE(reading.summary) << c.what;
        EXPECT_TRUE(reading.refusal.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << reading.refusal.toStdString();
    }
    // 43 lines are the 40 answers and the three lines with group and names, without points,
    // percentage, grade and date. Such a file gets a wording of its own, unlike the empty list in
    // the table above.
    const ResultReading open = ResultSummaryReader::read(resultFixture("open-attempt.dat"));
    EXPECT_FALSE(open.summary);
    EXPECT_EQ(open.refusal, QStringLiteral("тестирование ещё не закончено (в файле 43 строки из 47)"));
}

TEST(ResultSummaryTest, TextsTooLongForTheTableAndHugeFilesAreRefused) {
    QStringList longGroup =
        scored(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20.12.2026"));
    longGroup[40] = QString(256, QChar(u'Я'));
    EXPECT_EQ(ResultSummaryReader::read(longGroup).refusal, QStringLiteral("строка 41 длиннее 255 знаков"));
    longGroup[40] = QString(255, QChar(u'Я'));
    EXPECT_TRUE(ResultSummaryReader::read(longGroup).summary);

    const QByteArray huge(ResultSummaryReader::largestFile + 1, 'x');
    EXPECT_TRUE(ResultSummaryReader::read(huge).refusal.contains(QStringLiteral("больше 1 МБ")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Большой.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize() gives the file its length without a megabyte of content having to be written.
    ASSERT_TRUE(file.resize(ResultSummaryReader::largestFile + 1));
    file.close();
    EXPECT_TRUE(ResultSummaryReader::readFile(path).refusal.contains(QStringLiteral("больше 1 МБ")));
    EXPECT_TRUE(ResultSummaryReader::readFile(folder.filePath(QStringLiteral("Нет.dat")))
                    .refusal.contains(QStringLiteral("Не удаётся прочитать файл")));
}

// 0x98 is the one byte Windows-1251 gives no character: wherever it stands the file is refused, named
// by its line, by the summary reader and by the attempt reader, whether given the bytes or the file.
TEST(ResultSummaryTest, AByteWithoutACharacterInWindows1251IsRefusedNamingItsLine) {
    const QByteArray bytes = os::encodeLines(
        scored(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20.12.2026")));
    // Looking for the encoded line gives a byte offset. Windows-1251 takes one byte a character,
    // so surname + 2 falls inside the name after its second letter, and three bytes before the end
    // still falls in the date.
    const qsizetype surname = bytes.indexOf(os::encodeLines({QStringLiteral("Иванов")}));
    const struct {
        const char* where;
        qsizetype at;
        int line;
    } cases[] = {
        {"the first answer line", 0, 1},
        {"the surname", surname + 2, 42},
        {"the end of the date", bytes.size() - 3, 47},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Иванов Иван.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QByteArray undefined = bytes;
        // A fresh copy in each pass keeps the byte of one case out of the next. The insertion adds
        // no line break, so the line numbers stay those of the intact file.
        undefined.insert(c.at, '\x98');
        const QString reason =
            QStringLiteral("в строке %1 байт 0x98, которому в кодировке Windows-1251 нет знака").arg(c.line);
        const ResultReading reading = ResultSummaryReader::read(undefined);
        EXPECT_FALSE(reading.summary);
        EXPECT_EQ(reading.refusal, reason);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(undefined);
        file.close();
        EXPECT_EQ(ResultSummaryReader::readFile(path).refusal, reason);
        const AttemptReading attempt = ResultSummaryReader::readAttemptFile(path);
        EXPECT_FALSE(attempt.attempt);
        EXPECT_EQ(attempt.refusal, reason);
    }
    EXPECT_TRUE(ResultSummaryReader::read(bytes).summary) << "the same file without the byte is read";
}

TEST(ResultSummaryTest, LinesAfterTheSummaryAndSignsAreAccepted) {
    QStringList lines = scored(QStringLiteral("+40"), QStringLiteral("0100"), QStringLiteral("-5"),
                               QStringLiteral("03.04.2010"));
    lines << QStringLiteral("лишняя строка");
    const ResultReading reading = ResultSummaryReader::read(os::encodeLines(lines));
    ASSERT_TRUE(reading.summary) << reading.refusal.toStdString();
    EXPECT_EQ(reading.summary->points, 40);
    EXPECT_EQ(reading.summary->percentage, 100);
    EXPECT_EQ(reading.summary->grade, -5);
    EXPECT_EQ(reading.summary->date, QDate(2010, 4, 3));
}

} // namespace
