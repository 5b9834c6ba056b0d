/*
 * Writes attempt files into a test directory, reads them back as a set, selects and orders them,
 * exports the selection and then reads the exported workbook, CSV or PDF with separate readers.
 * The expected values are therefore checked in the finished file and not in the exporter's own
 * structures; the sheet of answers and the summary line are also checked directly. The fixture's
 * SetUp fixes the data the tests share: four scored attempts, one open attempt and one file that
 * holds no result. Tests that need more files add them before calling read().
 */
#include "course/ResultsExport.h"
#include "core/ShortDate.h"
#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "platform/os/TextFile.h"
#include "tests/support/AttemptFiles.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/Printers.h"
#include "tests/support/TestDirectory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Three questions with the keys A, B and C, and four attempts in two groups over three days.
class ResultsExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ids are kept as text because an answer line is the id, a blank and the letter, and
        // the database chooses the number.
        first = QString::number(directory.addQuestion(QStringLiteral("Первый"), QStringLiteral("A")));
        second = QString::number(directory.addQuestion(QStringLiteral("Второй"), QStringLiteral("B")));
        third = QString::number(directory.addQuestion(QStringLiteral("Третий"), QStringLiteral("C")));
        const QString usersfile = directory.file(QStringLiteral("usersfile"));
        // Right, wrong, a lower-case letter (wrong: the key counts as it stands), a deleted question.
        const QStringList answers = {first + QStringLiteral(" A"), second + QStringLiteral(" A"),
                                     third + QStringLiteral(" c"), QStringLiteral("999 A"),
                                     third + QStringLiteral(" C")};
        // The 36 points are simply stated in the file. Of the five answers the first and the last
        // are right, so the summary columns must come from the summary lines and not from a new
        // grading.
        writeAttemptFile(usersfile, {QStringLiteral("Андреев"), QStringLiteral("Пётр"),
                                     QStringLiteral("ИВТ-21"), 36, QDate(2024, 3, 5), answers});
        writeAttemptFile(usersfile, {QStringLiteral("Борисова"),
                                     QStringLiteral("Анна"),
                                     QStringLiteral("ПМ-11"),
                                     20,
                                     QDate(2024, 3, 1),
                                     {}});
        writeAttemptFile(usersfile, {QStringLiteral("Жуков"),
                                     QStringLiteral("Олег"),
                                     QStringLiteral("ИВТ-21"),
                                     20,
                                     QDate(2024, 2, 28),
                                     {}});
        // The semicolon in the first name must not split a CSV field in two. 31 of 40 points are
        // 77.5 percent, which is expected as 78 in the exports.
        writeAttemptFile(usersfile, {QStringLiteral("Чернов"),
                                     QStringLiteral("Иван; мл."),
                                     QStringLiteral("ИВТ-21"),
                                     31,
                                     QDate(2024, 3, 5),
                                     {}});
        // An attempt still open, and a file of no attempt at all.
        QStringList open = attemptFileLines({QStringLiteral("Открытый"),
                                             QStringLiteral("Тест"),
                                             QStringLiteral("ИВТ-21"),
                                             0,
                                             QDate(2024, 3, 5),
                                             {}});
        open = open.mid(0, 43);
        os::writeLines(directory.file(QStringLiteral("usersfile/Открытый Тест.dat")), open);
        directory.writeFile(QStringLiteral("usersfile/мусор.dat"), QByteArray("\x01\x02 not a result"));
    }

    // Reads the directory anew on each call, so files written after SetUp are included if they are
    // there before the call.
    AttemptSet read() { return Attempts::read(directory.file(QStringLiteral("usersfile"))); }

    TestDirectory directory;
    QString first, second, third;
};

// Gives one column of a CSV file from row 1 on, as row 0 is the header. value() yields an empty
// string for a row that is too short, so a missing field shows up as a difference and not as an
// access out of range.
QStringList csvColumn(const QString& path, int column) {
    QStringList values;
    const OutsideReaders::CsvReading reading = OutsideReaders::csv(path);
    for (qsizetype row = 1; row < reading.rows.size(); ++row) {
        values << reading.rows[row].value(column);
    }
    return values;
}

} // namespace

TEST_F(ResultsExportTest, TheWorkbookHoldsEveryAttemptCellForCell) {
    const AttemptSet set = read();
    // An empty selection sets no group and no dates and orders by name, so the four scored
    // attempts come out as Андреев, Борисова, Жуков, Чернов.
    const std::vector<Attempt> chosen = Attempts::select(set.attempts, {});
    const QString path = directory.file(QStringLiteral("Результаты.xlsx"));
    ASSERT_TRUE(ResultsExport::write(path, ResultsExport::Format::Xlsx, chosen, {},
                                     ResultsExport::bankKeys(directory.database()), QDate(2024, 3, 6)));
    const QJsonArray sheets = OutsideReaders::xlsx(path).array();
    // The sheets are taken by index below, so their number is settled first.
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject results = sheets[0].toObject();
    EXPECT_EQ(results[QStringLiteral("name")].toString(), QStringLiteral("Результаты"));
    EXPECT_EQ(results[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    // Eight columns, A to H, and five rows: the header and four attempts.
    EXPECT_EQ(results[QStringLiteral("filter")].toString(), QStringLiteral("A1:H5"));
    const QJsonArray rows = results[QStringLiteral("rows")].toArray();
    // Numbers stand without quotes and the dates in ISO form, because the comparison also tells 36
    // from "36". A first name that ends in a dot followed by ".dat" gives the two dots in the last
    // file name.
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        ["Группа", "Фамилия", "Имя", "Баллы", "Процент", "Оценка", "Дата", "Файл"],
        ["ИВТ-21", "Андреев", "Пётр", 36, 90, 5, "2024-03-05", "Андреев Пётр.dat"],
        ["ПМ-11", "Борисова", "Анна", 20, 50, 3, "2024-03-01", "Борисова Анна.dat"],
        ["ИВТ-21", "Жуков", "Олег", 20, 50, 3, "2024-02-28", "Жуков Олег.dat"],
        ["ИВТ-21", "Чернов", "Иван; мл.", 31, 78, 4, "2024-03-05", "Чернов Иван; мл..dat"]
    ])")
                                    .array();
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QJsonArray cells = rows[row].toArray();
        const QJsonArray want = expected[row].toArray();
        // The bare values are collected first so that a row is compared as a whole; type, weight
        // and format are checked cell by cell afterwards.
        QJsonArray values;
        for (const QJsonValue& cell : cells) {
            values << cell.toObject()[QStringLiteral("value")];
        }
        EXPECT_EQ(values, want) << row;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QJsonObject cell = cells[column].toObject();
            const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
            EXPECT_EQ(cell[QStringLiteral("bold")].toBool(), row == 0) << where.toStdString();
            // The header is text throughout. Below it columns 3 to 5 (points, percentage, grade)
            // are numbers, column 6 is a date and the others are text, so the sheet can be sorted
            // and calculated with.
            const char* type = row == 0 ? "s" : column >= 3 && column <= 5 ? "n" : column == 6 ? "d" : "s";
            EXPECT_EQ(cell[QStringLiteral("type")].toString(), QLatin1String(type)) << where.toStdString();
            // The date is stored as a date value and shown day first by its format, which is why
            // the value above reads 2024-03-05.
            if (row > 0 && column == 6) {
                EXPECT_EQ(cell[QStringLiteral("format")].toString(), QStringLiteral("dd.mm.yyyy"));
            }
        }
    }

    const QJsonObject answers = sheets[1].toObject();
    EXPECT_EQ(answers[QStringLiteral("name")].toString(), QStringLiteral("Ответы"));
    EXPECT_EQ(answers[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    const QJsonArray answerRows = answers[QStringLiteral("rows")].toArray();
    ASSERT_EQ(answerRows.size(), 5);
    const QJsonArray header = answerRows[0].toArray();
    // Group, surname and first name take columns 0 to 2 and the 40 answers take 3 to 42, so answer
    // n stands in column n + 2: answer 1 in column 3, answer 40 in column 42.
    ASSERT_EQ(header.size(), 43);
    EXPECT_EQ(header[2].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Имя"));
    EXPECT_EQ(header[3].toObject()[QStringLiteral("value")].toString(), QStringLiteral("1"));
    EXPECT_EQ(header[42].toObject()[QStringLiteral("value")].toString(), QStringLiteral("40"));
    // Row 0 is the header and the selection is by name, so row 1 is Андреев, the one attempt with
    // answers.
    const QJsonArray andreev = answerRows[1].toArray();
    EXPECT_EQ(andreev[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Андреев"));
    const struct {
        int column;
        QString value;
        bool right;
    } marks[] = {
        {3, first + QStringLiteral(" A"), true},  {4, second + QStringLiteral(" A"), false},
        {5, third + QStringLiteral(" c"), false}, {6, QStringLiteral("999 A"), false},
        {7, third + QStringLiteral(" C"), true},
    };
    // The five answers of SetUp stand in columns 3 to 7. The lower-case "c" and the question 999,
    // which the bank does not have, must stay unmarked.
    for (const auto& mark : marks) {
        const QJsonObject cell = andreev[mark.column].toObject();
        EXPECT_EQ(cell[QStringLiteral("value")].toString(), mark.value) << mark.column;
        // Just the last six digits of the colour are compared, so whatever the reader puts before
        // them does not matter. A wrong answer must not carry this colour.
        EXPECT_EQ(cell[QStringLiteral("fill")].toString().endsWith(QStringLiteral("C6EFCE")), mark.right)
            << mark.column;
    }
    // The empty answer lines stay empty cells.
    EXPECT_TRUE(andreev[8].toObject()[QStringLiteral("value")].isNull());
}

// The answers sheet marks a line right exactly when grading counted it: an id written with a leading
// zero or a sign names the same question by number.
TEST_F(ResultsExportTest, TheAnswersSheetMarksRightWhatGradingCounts) {
    const struct {
        QString line;
        bool right;
    } lines[] = {
        {first + QStringLiteral(" A"), true},
        {QStringLiteral("0") + first + QStringLiteral(" A"), true},
        {QStringLiteral("+") + second + QStringLiteral(" B"), true},
        {QStringLiteral("00") + third + QStringLiteral(" B"), false},
        {QStringLiteral("x") + first + QStringLiteral(" A"), false},
    };
    // Only the answer lines are filled in, as the test builds the sheet directly and looks at
    // nothing but its marks.
    Attempt attempt;
    for (const auto& line : lines) {
        attempt.answerLines << line.line;
    }
    const TableWriter::Sheet sheet =
        ResultsExport::answersSheet({attempt}, ResultsExport::bankKeys(directory.database()));
    // The keys for grading come from a bank snapshot and those for the sheet from bankKeys(). Both
    // read the same database, so a difference in the result lies in how a line is interpreted.
    const BankSnapshot bank = BankSnapshot::read(directory.database());
    ASSERT_EQ(sheet.rows.size(), 1u);
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].line.toStdString());
        // Graded alone, a line earns 1 or 0. That is set against the mark in column 3 + i, as the
        // first three columns hold group and names.
        EXPECT_EQ(Grading::points({lines[i].line}, bank.keyOf()), lines[i].right ? 1 : 0);
        EXPECT_EQ(sheet.rows[0][3 + i].mark == TableWriter::Mark::Right, lines[i].right);
    }
}

TEST_F(ResultsExportTest, TheCsvFileHoldsTheResultsSheetsColumns) {
    const AttemptSet set = read();
    const QString path = directory.file(QStringLiteral("Результаты.csv"));
    AttemptSelection selection;
    // The order is part of the selection, and the same selection goes to select() and to write().
    selection.order = AttemptSelection::Order::ByPoints;
    ASSERT_TRUE(ResultsExport::write(path, ResultsExport::Format::Csv,
                                     Attempts::select(set.attempts, selection), selection,
                                     ResultsExport::bankKeys(directory.database()), QDate(2024, 3, 6)));
    const OutsideReaders::CsvReading reading = OutsideReaders::csv(path);
    // The byte order mark lets a spreadsheet program recognise the encoding of the Cyrillic text,
    // and the line ends are CR LF.
    EXPECT_TRUE(reading.byteOrderMark);
    EXPECT_TRUE(reading.crLfLines);
    // Rows run from the fewest points to the most. Борисова and Жуков both have 20 and stay in
    // name order. Unlike in the workbook, each value is text here and the dates are written day
    // first.
    const QList<QStringList> expected = {
        {QStringLiteral("Группа"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Баллы"),
         QStringLiteral("Процент"), QStringLiteral("Оценка"), QStringLiteral("Дата"), QStringLiteral("Файл")},
        {QStringLiteral("ПМ-11"), QStringLiteral("Борисова"), QStringLiteral("Анна"), QStringLiteral("20"),
         QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("01.03.2024"),
         QStringLiteral("Борисова Анна.dat")},
        {QStringLiteral("ИВТ-21"), QStringLiteral("Жуков"), QStringLiteral("Олег"), QStringLiteral("20"),
         QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("28.02.2024"),
         QStringLiteral("Жуков Олег.dat")},
        {QStringLiteral("ИВТ-21"), QStringLiteral("Чернов"), QStringLiteral("Иван; мл."),
         QStringLiteral("31"), QStringLiteral("78"), QStringLiteral("4"), QStringLiteral("05.03.2024"),
         QStringLiteral("Чернов Иван; мл..dat")},
        {QStringLiteral("ИВТ-21"), QStringLiteral("Андреев"), QStringLiteral("Пётр"), QStringLiteral("36"),
         QStringLiteral("90"), QStringLiteral("5"), QStringLiteral("05.03.2024"),
         QStringLiteral("Андреев Пётр.dat")},
    };
    EXPECT_EQ(reading.rows, expected);
}

TEST_F(ResultsExportTest, FiltersOrdersAndRefusedFiles) {
    const AttemptSet set = read();
    QStringList refused;
    for (const RefusedFile& file : set.refused) {
        refused << file.fileName;
        EXPECT_FALSE(file.reason.isEmpty()) << file.fileName.toStdString();
    }
    // The refused files come in an alphabetical order that ignores case: "мусор" stands before
    // "Открытый", although by character code a capital О would come before a small м.
    EXPECT_EQ(refused, (QStringList{QStringLiteral("мусор.dat"), QStringLiteral("Открытый Тест.dat")}));

    using Order = AttemptSelection::Order;
    const QString ivt = QStringLiteral("ИВТ-21");
    // Both date limits belong to the range: 1 March finds Борисова as the first day and also as
    // the last. A group must match in full, so "ИВТ" does not find "ИВТ-21". A range whose start
    // lies after its end gives an empty list and no error.
    const struct Case {
        const char* what;
        AttemptSelection selection;
        const char* surnames; // in their order, with blanks between
    } cases[] = {
        {"everything by name", {}, "Андреев Борисова Жуков Чернов"},
        {"one group", {ivt, {}, {}, Order::ByName}, "Андреев Жуков Чернов"},
        {"a group nobody is in", {QStringLiteral("ИВТ"), {}, {}, Order::ByName}, ""},
        {"from a day on", {{}, QDate(2024, 3, 1), {}, Order::ByName}, "Андреев Борисова Чернов"},
        {"up to a day", {{}, {}, QDate(2024, 3, 1), Order::ByName}, "Борисова Жуков"},
        {"one day", {{}, QDate(2024, 3, 5), QDate(2024, 3, 5), Order::ByName}, "Андреев Чернов"},
        {"a range the wrong way round", {{}, QDate(2024, 3, 5), QDate(2024, 3, 1), Order::ByName}, ""},
        // Equal keys keep the order by name.
        {"by points", {{}, {}, {}, Order::ByPoints}, "Борисова Жуков Чернов Андреев"},
        {"by date", {{}, {}, {}, Order::ByDate}, "Жуков Борисова Андреев Чернов"},
        {"a group by points from a day", {ivt, QDate(2024, 3, 1), {}, Order::ByPoints}, "Чернов Андреев"},
    };
    for (const Case& c : cases) {
        const QString path = directory.file(QStringLiteral("выбор.csv"));
        // The same file is written again for each case, so write() has to replace what was there.
        // The null print date does not keep a CSV export from succeeding.
        ASSERT_TRUE(ResultsExport::write(path, ResultsExport::Format::Csv,
                                         Attempts::select(set.attempts, c.selection), c.selection,
                                         ResultsExport::bankKeys(directory.database()), QDate()));
        // SkipEmptyParts turns "" into an empty list; without it the split would give one empty
        // string, which never equals the column of a file that has just a header.
        EXPECT_EQ(csvColumn(path, 1),
                  QString::fromUtf8(c.surnames).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            << c.what;
    }
}

TEST_F(ResultsExportTest, ATwoPageListRepeatsItsHeaderAndNumbersItsPages) {
    const QString usersfile = directory.file(QStringLiteral("usersfile"));
    // Three padded digits make the order by name equal to the order by number. i % 41 keeps the
    // points between 0 and 40: student 40 gets 40, student 41 gets 0 and student 70 gets 29.
    for (int i = 1; i <= 70; ++i) {
        writeAttemptFile(usersfile, {QStringLiteral("Студент%1").arg(i, 3, 10, QLatin1Char('0')),
                                     QStringLiteral("Имя"),
                                     QStringLiteral("ПМ-11"),
                                     i % 41,
                                     QDate(2024, 3, 2),
                                     {}});
    }
    const AttemptSet set = read();
    AttemptSelection selection;
    selection.group = QStringLiteral("ПМ-11");
    selection.from = QDate(2024, 3, 1);
    selection.to = QDate(2024, 3, 31);
    const std::vector<Attempt> chosen = Attempts::select(set.attempts, selection);
    // 71 are the 70 students just written and Борисова from SetUp, who is in the same group and
    // took the test on 1 March, the first day of the range.
    ASSERT_EQ(chosen.size(), 71u);
    const QString path = directory.file(QStringLiteral("Результаты.pdf"));
    ASSERT_TRUE(ResultsExport::write(path, ResultsExport::Format::Pdf, chosen, selection,
                                     ResultsExport::bankKeys(directory.database()), QDate(2024, 4, 2)));

    const QStringList pages = OutsideReaders::pdfPages(path);
    // Exactly two pages are needed here, since pages[0] and pages[1] are used below and the footer
    // names the total.
    ASSERT_EQ(pages.size(), 2);
    const QString& firstPage = pages[0];
    // The heading, the selection in words and the print date stand on the first page alone, while
    // the column header and the page number are repeated on both.
    for (const QString& title :
         {QStringLiteral("Электронный учебник: Ларвента"), QStringLiteral("Результаты тестирования"),
          QStringLiteral("Группа: ПМ-11; даты: с 01.03.2024 по 31.03.2024"),
          QStringLiteral("Напечатано: 02.04.2024")}) {
        EXPECT_TRUE(firstPage.contains(title)) << title.toStdString();
        EXPECT_FALSE(pages[1].contains(title)) << title.toStdString();
    }
    // One or more blanks are allowed between the words, because the distance between columns in
    // the extracted text depends on the layout.
    const QRegularExpression header(
        QStringLiteral("Группа +Фамилия +Имя +Баллы +Процент +Оценка +Дата +Файл"));
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(pages[page].contains(header)) << page;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("стр. %1 из 2").arg(page + 1))) << page;
    }
    // Every attempt once, in its order, and the summary after the last.
    const QString all = pages.join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const Attempt& attempt : chosen) {
        // The two-argument arg() fills %1 and %2 in one go, and each later call fills the lowest
        // number left. The date is escaped because its dots would otherwise match any character.
        const QRegularExpression row(
            QStringLiteral("ПМ-11 +%1 +%2 +%3 +%4 +%5 +%6")
                .arg(attempt.summary.surname, attempt.summary.firstName)
                .arg(attempt.summary.points)
                .arg(attempt.summary.percentage)
                .arg(attempt.summary.grade)
                .arg(QRegularExpression::escape(shortdate::text(attempt.summary.date))));
        const QRegularExpressionMatch match = row.match(all, at);
        ASSERT_TRUE(match.hasMatch()) << attempt.summary.surname.toStdString();
        // The next search starts where this row ended, so a row that is missing or out of order
        // finds no match.
        at = match.capturedEnd();
    }
    // Студент070 is the last by name, so the search from that row on finds the summary line only
    // if it comes after the list.
    EXPECT_TRUE(pages[1]
                    .mid(pages[1].indexOf(QStringLiteral("Студент070")))
                    .contains(ResultsExport::summaryLine(chosen)));
}

TEST(ResultsSummaryLineTest, CountsAttemptsMeanPointsAndGrades) {
    const auto attempt = [](int points, int grade) {
        Attempt made;
        made.summary.points = points;
        made.summary.grade = grade;
        return made;
    };
    // With no attempts there is nothing to take a mean of, so the line ends after the count.
    EXPECT_EQ(ResultsExport::summaryLine({}), QStringLiteral("Попыток: 0"));
    // 36 + 20 + 21 + 10 is 87, and 87 / 4 is 21.75, shown as 21,8 with one digit and a decimal
    // comma. A grade that nobody got is still listed with 0.
    EXPECT_EQ(ResultsExport::summaryLine({attempt(36, 5), attempt(20, 3), attempt(21, 3), attempt(10, 2)}),
              QStringLiteral("Попыток: 4; средний балл: 21,8; оценки: «5» — 1, «4» — 0, «3» — 2, «2» — 1"));
}
