/*
 * Turns an item analysis into text for a terminal or for CSV. Both table forms take their cells
 * from rows and both summaries from summaryFigures, so the forms differ only in text length,
 * padding, separators and the mark for an empty value.
 */
#include "tools/setup/ItemReport.h"

#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "platform/spreadsheet/TableWriter.h"

#include <QDir>
#include <algorithm>

namespace ItemReport {

Course read(const QString& directory) {
    Database database(QDir(directory).absoluteFilePath(databaseFileName));
    Course course;
    course.bank = BankSnapshot::read(database);
    course.results = Attempts::read(QDir(directory).absoluteFilePath(resultsFolderName));
    return course;
}

namespace {
// The header is always the first row, so the table is never empty and alignedTable may take its
// column count from front().
std::vector<QStringList> rows(const ItemAnalysis::Analysis& analysis, ItemAnalysis::TextLength length) {
    std::vector<QStringList> all{ItemAnalysis::tableHeader()};
    for (const ItemAnalysis::Question& question : analysis.questions) {
        all.push_back(ItemAnalysis::tableRow(question, length));
    }
    return all;
}

// The columns of text: the question's text, the key and the flags; the others hold numbers.
bool isTextColumn(qsizetype column) {
    // Counted from zero and tied to the column order of ItemAnalysis::tableHeader and tableRow: a
    // column put in before one of these shifts the numbers.
    return column == 1 || column == 12 || column == 13;
}

} // namespace

QString alignedTable(const ItemAnalysis::Analysis& analysis) {
    const std::vector<QStringList> table = rows(analysis, ItemAnalysis::TextLength::Start);
    // Widths count UTF-16 units and include the header's cells. In a column 5 wide the number 12
    // gets three blanks before it.
    std::vector<qsizetype> widths(size_t(table.front().size()), 0);
    for (const QStringList& row : table) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            widths[size_t(column)] = std::max(widths[size_t(column)], row[column].size());
        }
    }
    QString text;
    for (const QStringList& row : table) {
        QStringList cells;
        for (qsizetype column = 0; column < row.size(); ++column) {
            const qsizetype width = widths[size_t(column)];
            // A text column at the end of the row is not padded, which would only leave blanks
            // before the line feed.
            const bool last = column + 1 == row.size();
            cells << (isTextColumn(column) ? (last ? row[column] : row[column].leftJustified(width))
                                           : row[column].rightJustified(width));
        }
        text += cells.join(QStringLiteral("  ")) + u'\n';
    }
    return text;
}

QString csvTable(const ItemAnalysis::Analysis& analysis) {
    QString text;
    for (const QStringList& row : rows(analysis, ItemAnalysis::TextLength::Whole)) {
        QStringList fields;
        for (qsizetype column = 0; column < row.size(); ++column) {
            fields << TableWriter::csvField(row[column], isTextColumn(column)
                                                             ? TableWriter::FieldKind::Text
                                                             : TableWriter::FieldKind::Number);
        }
        text += fields.join(u';') + u'\n';
    }
    return text;
}

QString alignedSummary(const ItemAnalysis::Summary& summary) {
    QString text;
    for (const auto& [name, value] : ItemAnalysis::summaryFigures(summary)) {
        // A figure without a value shows as a dash here; csvSummary passes the empty value on to
        // csvField.
        text += name + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("—") : value) + u'\n';
    }
    return text;
}

QString csvSummary(const ItemAnalysis::Summary& summary) {
    QString text;
    for (const auto& [name, value] : ItemAnalysis::summaryFigures(summary)) {
        text += TableWriter::csvField(name, TableWriter::FieldKind::Text) + u';' +
                TableWriter::csvField(value, TableWriter::FieldKind::Number) + u'\n';
    }
    return text;
}

} // namespace ItemReport
