#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

// Tables written for a spreadsheet: an XLSX workbook of several sheets, or one sheet as CSV. The rows
// hold typed cells, so that a number stays a number and a date a date in the spreadsheet. Both writers
// replace the file whole or leave it as it was, and throw FileError with the reason in Russian.
namespace TableWriter {

// How a cell stands out: bold, or as a right or wrong answer (the spreadsheet's green and red).
enum class Mark { Plain, Bold, Right, Wrong };

struct Cell {
    using Value = std::variant<std::monostate, qint64, double, QString, QDate>;
    Value value;
    Mark mark = Mark::Plain;

    Cell() = default;
    Cell(int number, Mark marked = Mark::Plain)
        : value(qint64(number))
        , mark(marked) {}
    Cell(qint64 number, Mark marked = Mark::Plain)
        : value(number)
        , mark(marked) {}
    Cell(double number, Mark marked = Mark::Plain)
        : value(number)
        , mark(marked) {}
    Cell(const QString& text, Mark marked = Mark::Plain)
        : value(text)
        , mark(marked) {}
    // An invalid date is an empty cell.
    Cell(QDate date, Mark marked = Mark::Plain)
        : value(date.isValid() ? Value(date) : Value())
        , mark(marked) {}

    // The cell as CSV and print show it: a date as ДД.ММ.ГГГГ, a fraction with a decimal comma.
    QString text() const;
};

using Row = std::vector<Cell>;

// A sheet: its name (at most 31 characters, none of []:*?/\), a header row and the rows below it. In
// the workbook the header is bold and frozen above the rows, with an autofilter over the columns.
struct Sheet {
    QString name;
    QStringList header;
    std::vector<Row> rows;
};

// Told (done, total) while the rows are written; returning false stops the writing and leaves no file.
using Progress = std::function<bool(qsizetype done, qsizetype total)>;

// Writes the sheets as an XLSX workbook at the path. Returns false, with no file written, when the
// progress stopped it.
bool writeXlsx(const QString& path, const std::vector<Sheet>& sheets, const Progress& progress = {});

// The sheet as CSV the way a Russian spreadsheet opens it without asking: UTF-8 with a byte-order mark,
// ";" between fields, CR LF after every row, a field in double quotes when it holds ";", a quote, a
// line break or a blank at an end, its quotes doubled. A text that begins as a formula would (=, +, -,
// @) gets an apostrophe before it: a name typed at registration is never run as a formula.
QByteArray csvBytes(const Sheet& sheet);
void writeCsv(const QString& path, const Sheet& sheet);

// One field of every CSV file written, by the rules above: a text's field guarded against passing for
// a formula and quoted when it must be; a number's (written as a text already) only quoted.
enum class FieldKind { Text, Number };
QString csvField(const QString& text, FieldKind kind);

} // namespace TableWriter
