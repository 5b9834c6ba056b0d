/*
 * Writes tables with TableWriter as xlsx workbooks and CSV files, then reads them back through
 * OutsideReaders (openpyxl, LibreOffice and Python's csv module), so the writer is never judged by
 * its own idea of the format. The sheet from everyKindOfCell feeds the workbook test, the CSV test
 * and, grown by thousands of rows, the test of interrupted writes; changing it shifts expected
 * values in the first two and the row total in the third. Each test has a temporary folder of its
 * own, which lets the interrupted writes be checked against an exact folder listing.
 */
#include "platform/spreadsheet/TableWriter.h"
#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DesktopLocale.h"
#include "tests/support/Files.h"
#include "tests/support/OutsideReaders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

using TableWriter::Cell;
using TableWriter::Mark;
using TableWriter::Sheet;

namespace {

// Every kind of cell and every mark, and texts that need quoting or could pass for a formula.
Sheet everyKindOfCell() {
    Sheet sheet;
    sheet.name = QStringLiteral("Результаты");
    sheet.header = {QStringLiteral("Текст"), QStringLiteral("Целое"), QStringLiteral("Дробное"),
                    QStringLiteral("Дата"), QStringLiteral("Отметка")};
    sheet.rows.push_back({Cell(QStringLiteral("Иванов; Пётр")), Cell(40), Cell(12.5), Cell(QDate(2024, 3, 5)),
                          Cell(QStringLiteral("17 C"), Mark::Right)});
    // A quote mark and a line break inside one text: in CSV the field has to be quoted and its
    // quotes doubled, or the record would fall apart into two lines.
    sheet.rows.push_back({Cell(QStringLiteral("say \"hi\"\nагain")), Cell(qint64(-3)), Cell(0.25),
                          Cell(QDate(1999, 12, 31)), Cell(QStringLiteral("4 A"), Mark::Wrong)});
    // Edge cases in one row: a text that looks like a formula, a zero that must not be taken for
    // an empty cell, a cell without a value, an invalid date that reads back as empty, and a
    // leading space that must survive.
    sheet.rows.push_back({Cell(QStringLiteral("=1+2")), Cell(0, Mark::Bold), Cell(), Cell(QDate()),
                          Cell(QStringLiteral(" blank"))});
    return sheet;
}

// Row 0 is the header, so the first entry of Sheet::rows is row 1 here. Both indexes must exist in
// what was read, because the non-const operator[] of QJsonArray accepts valid positions only.
QJsonObject cellAt(const QJsonObject& sheet, int row, int column) {
    return sheet[QStringLiteral("rows")].toArray()[row].toArray()[column].toObject();
}

} // namespace

TEST(TableWriterTest, AWorkbookReadsBackCellForCellInAnOutsideReader) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("итоги.xlsx"));
    Sheet second;
    second.name = QStringLiteral("Ответы");
    second.header = {QStringLiteral("Номер")};
    second.rows.push_back({Cell(1)});
    ASSERT_TRUE(TableWriter::writeXlsx(path, {everyKindOfCell(), second}));

    const QJsonArray sheets = OutsideReaders::xlsx(path).array();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject first = sheets[0].toObject();
    EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("Результаты"));
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Ответы"));
    EXPECT_EQ(first[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    // The filter covers the header and the data: five columns give A to E, one header and three
    // rows give 1 to 4. The second sheet, with one column and one row, gives A1:A2 by the same
    // rule.
    EXPECT_EQ(first[QStringLiteral("filter")].toString(), QStringLiteral("A1:E4"));
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("filter")].toString(), QStringLiteral("A1:A2"));

    // An entry that leaves out the last two members expects a cell that is neither bold nor
    // filled. An empty cell and an invalid date are both expected as null with type "n", which
    // openpyxl reports for a cell without a value.
    struct Expected {
        int row, column;
        QJsonValue value;
        const char* type; // openpyxl's: s text, n number, d date
        bool bold = false;
        const char* fill = nullptr;
    } expected[] = {
        {0, 0, QStringLiteral("Текст"), "s", true},
        {0, 3, QStringLiteral("Дата"), "s", true},
        {1, 0, QStringLiteral("Иванов; Пётр"), "s"},
        {1, 1, 40, "n"},
        {1, 2, 12.5, "n"},
        {1, 3, QStringLiteral("2024-03-05"), "d"},
        {1, 4, QStringLiteral("17 C"), "s", false, "C6EFCE"},
        {2, 0, QStringLiteral("say \"hi\"\nагain"), "s"},
        {2, 1, -3, "n"},
        {2, 2, 0.25, "n"},
        {2, 3, QStringLiteral("1999-12-31"), "d"},
        {2, 4, QStringLiteral("4 A"), "s", false, "FFC7CE"},
        // In the workbook a text is a text: no apostrophe, never a formula.
        {3, 0, QStringLiteral("=1+2"), "s"},
        {3, 1, 0, "n", true},
        {3, 2, QJsonValue::Null, "n"},
        {3, 3, QJsonValue::Null, "n"},
        {3, 4, QStringLiteral(" blank"), "s"},
    };
    // EXPECT rather than ASSERT, so one run names every cell that differs; the position is added
    // because the line number is the same for all of them.
    for (const Expected& e : expected) {
        const QJsonObject cell = cellAt(first, e.row, e.column);
        const QString where = QStringLiteral("row %1 column %2").arg(e.row).arg(e.column);
        EXPECT_EQ(cell[QStringLiteral("value")], e.value) << where.toStdString();
        EXPECT_EQ(cell[QStringLiteral("type")].toString(), QLatin1String(e.type)) << where.toStdString();
        EXPECT_EQ(cell[QStringLiteral("bold")].toBool(), e.bold) << where.toStdString();
        // Only the end of the colour is compared, since a workbook colour can carry alpha digits
        // in front of the six RGB ones.
        if (e.fill) {
            EXPECT_TRUE(cell[QStringLiteral("fill")].toString().endsWith(QLatin1String(e.fill)))
                << where.toStdString();
        } else {
            EXPECT_TRUE(cell[QStringLiteral("fill")].isNull()) << where.toStdString();
        }
    }
    // The format only governs display: the same cell gave the value 2024-03-05 above, so it is
    // stored as a date and not as a ready-made text.
    EXPECT_EQ(cellAt(first, 1, 3)[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
    const QJsonArray widths = first[QStringLiteral("widths")].toArray();
    ASSERT_EQ(widths.size(), 5);
    // Wide enough for the longest text of the column, and the header with its filter button.
    EXPECT_GE(widths[0].toDouble(), QStringLiteral("say \"hi\"\nагain").size());
    // A date shown as dd.mm.yyyy takes ten characters.
    EXPECT_GE(widths[3].toDouble(), 10);
    // An upper bound as well: the column of whole numbers must follow its own short texts, not the
    // 14 characters of the longest text in the first column.
    EXPECT_LE(widths[1].toDouble(), 12);
}

TEST(TableWriterTest, AWorkbookWrittenOnARussianDesktopReadsBackInOpenpyxlAndLibreOffice) {
    QTemporaryDir folder;
    Sheet sheet;
    sheet.name = QStringLiteral("Анализ вопросов");
    sheet.header = {QStringLiteral("Текст"), QStringLiteral("Лёгкость"), QStringLiteral("Различение"),
                    QStringLiteral("Выдан")};
    // Fractions and a negative number show a decimal comma at once if the locale leaks into the
    // file, where numbers need a point; the whole numbers would look the same either way.
    sheet.rows.push_back({Cell(QStringLiteral("Первый")), Cell(0.113333), Cell(-0.254317), Cell(47)});
    sheet.rows.push_back({Cell(QStringLiteral("Второй")), Cell(12.5), Cell(), Cell(3)});
    const auto writtenIn = [&](const char* locale, const QString& name) {
        const QString path = QDir(folder.path()).filePath(name);
        // A named local, so that it lives through the write and the checks after it.
        const DesktopLocale desktop(locale);
        EXPECT_TRUE(desktop.usable()) << locale << " is not generated on this machine";
        // The first letter of the locale's name picks the expectation: 'r' of ru_RU means a comma,
        // anything else a point. Checking before the write proves that the locale is really in
        // force; otherwise the Russian case would pass without testing anything.
        EXPECT_EQ(DesktopLocale::decimalPoint(), *locale == 'r' ? ',' : '.') << locale;
        EXPECT_TRUE(TableWriter::writeXlsx(path, {sheet}));
        // The writing changed neither the process's locale nor, once done, the thread's.
        EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string(locale));
        EXPECT_EQ(DesktopLocale::decimalPoint(), *locale == 'r' ? ',' : '.') << locale;
        return path;
    };
    const QString russian = writtenIn("ru_RU.UTF-8", QStringLiteral("русский.xlsx"));
    const QString plain = writtenIn("C.UTF-8", QStringLiteral("C.xlsx"));

    const QList<QStringList> expected = {
        {QStringLiteral("Текст"), QStringLiteral("Лёгкость"), QStringLiteral("Различение"),
         QStringLiteral("Выдан")},
        {QStringLiteral("Первый"), QStringLiteral("0.113333"), QStringLiteral("-0.254317"),
         QStringLiteral("47")},
        {QStringLiteral("Второй"), QStringLiteral("12.5"), QString(), QStringLiteral("3")},
    };
    // Qt treats a null and an empty QString as equal, so the QString() in the expected rows
    // matches an empty cell whichever of the two the reader gives.
    EXPECT_EQ(OutsideReaders::libreOfficeRows(russian), expected);

    // Column widths, margins and cells alike: the same workbook as one written in the C locale.
    const QJsonDocument read = OutsideReaders::xlsx(russian);
    ASSERT_TRUE(read.isArray());
    EXPECT_EQ(read, OutsideReaders::xlsx(plain));
    const QJsonObject first = read.array()[0].toObject();
    EXPECT_EQ(cellAt(first, 1, 1)[QStringLiteral("value")].toDouble(), 0.113333);
    EXPECT_EQ(cellAt(first, 1, 2)[QStringLiteral("value")].toDouble(), -0.254317);
    EXPECT_EQ(cellAt(first, 2, 1)[QStringLiteral("value")].toDouble(), 12.5);
    // A width that did not arrive as a number becomes 0 here and fails the bound.
    for (const QJsonValue width : first[QStringLiteral("widths")].toArray()) {
        EXPECT_GT(width.toDouble(), 4);
    }
}

TEST(TableWriterTest, ACsvFileReadsBackInPythonsCsvModule) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("итоги.csv"));
    TableWriter::writeCsv(path, everyKindOfCell());
    const OutsideReaders::CsvReading reading = OutsideReaders::csv(path);
    EXPECT_TRUE(reading.byteOrderMark);
    EXPECT_TRUE(reading.crLfLines);
    // CSV has no cell types, so the values are expected as display text: 12.5 as 12,5, dates with
    // the day first, marks gone, and nothing for the empty cell and the invalid date. Unlike in
    // the workbook, =1+2 gets an apostrophe, which keeps a spreadsheet from calculating it on
    // opening.
    const QList<QStringList> expected = {
        {QStringLiteral("Текст"), QStringLiteral("Целое"), QStringLiteral("Дробное"), QStringLiteral("Дата"),
         QStringLiteral("Отметка")},
        {QStringLiteral("Иванов; Пётр"), QStringLiteral("40"), QStringLiteral("12,5"),
         QStringLiteral("05.03.2024"), QStringLiteral("17 C")},
        {QStringLiteral("say \"hi\"\nагain"), QStringLiteral("-3"), QStringLiteral("0,25"),
         QStringLiteral("31.12.1999"), QStringLiteral("4 A")},
        {QStringLiteral("'=1+2"), QStringLiteral("0"), QString(), QString(), QStringLiteral(" blank")},
    };
    EXPECT_EQ(reading.rows, expected);
}

TEST(TableWriterTest, AFailedOrStoppedWriteKeepsTheEarlierFileAndLeavesNothingBeside) {
    QTemporaryDir folder;
    const QByteArray earlier("earlier file");
    Sheet large = everyKindOfCell();
    // Enough differing rows to take both formats past the 8 KiB limit set below. They have four
    // cells under five titles, so the last column stays empty in them.
    for (int i = 0; i < 20000; ++i) {
        large.rows.push_back(
            {Cell(QStringLiteral("Студент %1").arg(i)), Cell(i), Cell(i / 7.0), Cell(QDate(2024, 1, 1))});
    }
    struct Case {
        const char* what;
        QString name;
        std::function<void(const QString&)> write;
    } cases[] = {
        {"xlsx", QStringLiteral("итоги.xlsx"),
         [&](const QString& path) { TableWriter::writeXlsx(path, {large}); }},
        {"csv", QStringLiteral("итоги.csv"),
         [&](const QString& path) { TableWriter::writeCsv(path, large); }},
    };
    for (const Case& c : cases) {
        const QString path = QDir(folder.path()).filePath(c.name);
        os::writePlainFile(path, earlier);
        // The limit holds for the whole process, and an unprivileged process cannot raise a
        // lowered hard limit again, so it is set in a child. The returned text is the verdict:
        // empty when the write failed with the expected error, otherwise what went wrong.
        const QString failure = inChildProcess([&]() -> QString {
            // Has to come before the write: by default, growing a file past RLIMIT_FSIZE raises
            // SIGXFSZ, which ends the process before any error can be caught.
            os::reportFileSizeLimitAsError();
            const rlimit limit{8 * 1024, 8 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                c.write(path);
                return QStringLiteral("the write reported success");
            } catch (const FileError& error) {
                if (!error.message().startsWith(QStringLiteral("Не удаётся"))) {
                    return QStringLiteral("not said in Russian: ") + error.message();
                }
            }
            return QString();
        });
        EXPECT_EQ(failure, QString()) << c.what;
        EXPECT_EQ(fileContents(path), earlier) << c.what;
        // The exact listing also catches a partly written file left under another name.
        EXPECT_EQ(entriesOf(folder.path()), QStringList{c.name}) << c.what;
        // The next case, and the stopped write after the loop, expect a folder without this file.
        QFile::remove(path);
    }

    const QString stopped = QDir(folder.path()).filePath(QStringLiteral("остановлено.xlsx"));
    qsizetype told = 0;
    // Returning false asks the writer to stop: reports below 1000 let it go on, the first one at
    // 1000 or more ends it. The total is the 3 rows of everyKindOfCell plus 20000, without the
    // header.
    EXPECT_FALSE(TableWriter::writeXlsx(stopped, {large}, [&told](qsizetype done, qsizetype total) {
        told = done;
        EXPECT_EQ(total, qsizetype(20003));
        return done < 1000;
    }));
    EXPECT_GE(told, 1000);
    // Shows that the stop took effect midway and not after the last row.
    EXPECT_LT(told, 20003);
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
}

TEST(TableWriterTest, ASheetNameASpreadsheetRefusesIsAnErrorAndNoFile) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("итоги.xlsx"));
    // Each name breaks one rule of Excel: a colon is forbidden, and 40 characters exceed the limit
    // of 31.
    for (const QString& name : {QStringLiteral("Итоги: весна"), QString(40, QLatin1Char('x'))}) {
        Sheet sheet;
        sheet.name = name;
        sheet.header = {QStringLiteral("А")};
        EXPECT_THROW(TableWriter::writeXlsx(path, {sheet}), FileError) << name.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}
