/*
 * Turns attempts already read into table sheets, a printable list and a one-line summary, and
 * writes them as a workbook, CSV or PDF. The results sheet is the common source: the workbook and
 * the CSV take it as it is, and the printed list takes the text of its cells. The answers sheet
 * goes only into the workbook and needs the key lookup, which can be built once from the bank and
 * passed in. Nothing here sorts or filters, so rows keep the order of the attempts given.
 */
#include "course/ResultsExport.h"

#include "core/ShortDate.h"
#include "course/BankSnapshot.h"
#include "course/ResultFile.h"
#include "platform/os/PlainFile.h"

#include <QLocale>
#include <array>
#include <memory>
#include <unordered_map>

namespace ResultsExport {

namespace {

using TableWriter::Cell;
using TableWriter::Mark;

// The order here is a contract: the cells in resultsSheet and the alignment flags in printedList
// follow it by position, so a column added or moved must change in all three.
const QStringList& columns() {
    static const QStringList titles = {
        QStringLiteral("Группа"),  QStringLiteral("Фамилия"), QStringLiteral("Имя"),  QStringLiteral("Баллы"),
        QStringLiteral("Процент"), QStringLiteral("Оценка"),  QStringLiteral("Дата"), QStringLiteral("Файл")};
    return titles;
}

} // namespace

std::optional<Format> formatOfFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "out.v2/results" has no extension and gives
    // nothing.
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) {
        return std::nullopt;
    }
    return formatNamed(path.mid(dot + 1).toLower());
}

// Matches lower case exactly; formatOfFile lowers the extension before it asks, so "A.PDF" is
// found while a typed "PDF" is not.
std::optional<Format> formatNamed(const QString& name) {
    if (name == QStringLiteral("xlsx")) {
        return Format::Xlsx;
    }
    if (name == QStringLiteral("csv")) {
        return Format::Csv;
    }
    if (name == QStringLiteral("pdf")) {
        return Format::Pdf;
    }
    return std::nullopt;
}

QString courseTitle() {
    return QStringLiteral("Электронный учебник: Ларвента");
}

Grading::KeyOf bankKeys(Database& database) {
    const auto bank = std::make_shared<const BankSnapshot>(BankSnapshot::read(database));
    // The lambda holds the shared snapshot beside the lookup made from it, so the snapshot lives
    // as long as any copy of the lambda, and copying it does not copy the bank. The database is
    // not captured, so the lookup itself does not go back to it.
    return [bank, keyOf = bank->keyOf()](QStringView id) { return keyOf(id); };
}

TableWriter::Sheet resultsSheet(const std::vector<Attempt>& attempts) {
    TableWriter::Sheet sheet;
    sheet.name = QStringLiteral("Результаты");
    sheet.header = columns();
    sheet.rows.reserve(attempts.size());
    for (const Attempt& attempt : attempts) {
        const ResultSummary& summary = attempt.summary;
        sheet.rows.push_back({Cell(summary.group), Cell(summary.surname), Cell(summary.firstName),
                              Cell(summary.points), Cell(summary.percentage), Cell(summary.grade),
                              Cell(summary.date), Cell(attempt.fileName)});
    }
    return sheet;
}

TableWriter::Sheet answersSheet(const std::vector<Attempt>& attempts, const Grading::KeyOf& keyOf) {
    TableWriter::Sheet sheet;
    sheet.name = QStringLiteral("Ответы");
    sheet.header = {QStringLiteral("Группа"), QStringLiteral("Фамилия"), QStringLiteral("Имя")};
    // The answer columns are headed 1 to questionCount, while each row takes its cells from the
    // attempt's own answer lines, so the two counts have to agree for the headings to fit.
    for (int line = 1; line <= Grading::questionCount; ++line) {
        sheet.header << QString::number(line);
    }
    sheet.rows.reserve(attempts.size());
    for (const Attempt& attempt : attempts) {
        TableWriter::Row row = {Cell(attempt.summary.group), Cell(attempt.summary.surname),
                                Cell(attempt.summary.firstName)};
        row.reserve(size_t(3 + attempt.answerLines.size()));
        for (const QString& line : attempt.answerLines) {
            const AnswerLine::PartViews answer = AnswerLine::parseView(line);
            // A line without a question id is not looked up. It ends up plain, as do an id the
            // lookup does not know and a wrong letter, so a plain cell alone does not say that the
            // answer was wrong.
            const std::optional<QString> key = answer.id.isEmpty() ? std::nullopt : keyOf(answer.id);
            const bool right = key && Grading::isRight(*key, answer.letter);
            row.emplace_back(line, right ? Mark::Right : Mark::Plain);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

QString summaryLine(const std::vector<Attempt>& attempts) {
    // Returns early because the average below divides by the number of attempts.
    if (attempts.empty()) {
        return QStringLiteral("Попыток: 0");
    }
    // Summed in 64 bits, since many 32-bit scores could overflow a 32-bit total.
    qint64 points = 0;
    std::array<int, 4> grades{}; // 5, 4, 3, 2
    for (const Attempt& attempt : attempts) {
        points += attempt.summary.points;
        const int grade = attempt.summary.grade;
        // Grade 5 goes to entry 0 and grade 2 to entry 3. A grade outside 2 to 5 is counted in no
        // entry, yet its attempt still counts in the total and the average, so the four counts may
        // add up to less than the attempts.
        if (grade >= 2 && grade <= 5) {
            ++grades[size_t(5 - grade)];
        }
    }
    // Gives the decimal comma whatever the system's locale: 55 points over 2 attempts print as
    // "27,5".
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return QStringLiteral("Попыток: %1; средний балл: %2; оценки: «5» — %3, «4» — %4, «3» — %5, «2» — %6")
        .arg(attempts.size())
        .arg(russian.toString(double(points) / double(attempts.size()), 'f', 1))
        .arg(grades[0])
        .arg(grades[1])
        .arg(grades[2])
        .arg(grades[3]);
}

PagedTable printedList(const std::vector<Attempt>& attempts, const AttemptSelection& selection,
                       QDate printed) {
    PagedTable list;
    list.title = {courseTitle(), QStringLiteral("Результаты тестирования"), Attempts::describe(selection),
                  QStringLiteral("Напечатано: %1").arg(shortdate::text(printed))};
    list.header = columns();
    // One flag per column of columns(): points, percentage and grade, the fourth to sixth, stand
    // at the right.
    list.rightAligned = {false, false, false, true, true, true, false, false};
    // Built from the same sheet as the other formats, so the printed values cannot drift from the
    // exported ones.
    const TableWriter::Sheet sheet = resultsSheet(attempts);
    list.rows.reserve(sheet.rows.size());
    for (const TableWriter::Row& row : sheet.rows) {
        QStringList cells;
        for (const Cell& cell : row) {
            cells << cell.text();
        }
        list.rows.push_back(std::move(cells));
    }
    list.summary = summaryLine(attempts);
    return list;
}

// Each format uses only some of the arguments: keyOf and progress serve the workbook alone,
// selection and today the PDF alone. So only a workbook can be stopped by progress, and CSV and
// PDF return true unless something throws.
bool write(const QString& path, Format format, const std::vector<Attempt>& attempts,
           const AttemptSelection& selection, const Grading::KeyOf& keyOf, QDate today,
           const TableWriter::Progress& progress) {
    switch (format) {
    case Format::Xlsx: {
        // Moved in, not listed in braces: an initializer list would copy every row of both sheets.
        std::vector<TableWriter::Sheet> sheets;
        sheets.push_back(resultsSheet(attempts));
        sheets.push_back(answersSheet(attempts, keyOf));
        return TableWriter::writeXlsx(path, sheets, progress);
    }
    case Format::Csv:
        TableWriter::writeCsv(path, resultsSheet(attempts));
        return true;
    case Format::Pdf:
        // The whole document is made in memory before the file is written, so a failure while
        // laying it out happens before the path is touched.
        os::writePlainFile(path, PagedTables::pdf(printedList(attempts, selection, today),
                                                  QStringLiteral("Результаты тестирования")));
        return true;
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

} // namespace ResultsExport
