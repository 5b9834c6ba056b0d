#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Readers of what we write that are not ours: Debian's Python with openpyxl and its csv module,
// LibreOffice Calc, and poppler's pdftotext. Each returns what it read; a reader that fails ends the test
// with its message.
namespace OutsideReaders {
// Runs /usr/bin/python3 with the script and the arguments; its standard output.
QByteArray python(const QString& script, const QStringList& arguments);
// The workbook as openpyxl reads it: [{name, freeze, filter, widths: [..], rows: [[{value, type,
// format, bold, fill}, ..], ..]}, ..]; a date's value is "YYYY-MM-DD".
QJsonDocument xlsx(const QString& path);
// The rows of a CSV file as Python's csv module reads it with ";" after the byte-order mark, and
// whether the file started with the mark and ended every row with CR LF (a line break inside
// a quoted field stays as it was typed).
struct CsvReading {
    bool byteOrderMark = false;
    bool crLfLines = false;
    QList<QStringList> rows;
};
CsvReading csv(const QString& path);
// The first sheet of a workbook as LibreOffice Calc reads it (soffice --headless --convert-to csv, a
// profile of its own): each cell's value as the cell holds it, a number with a decimal point and every
// digit it has, whatever the locale the test runs in.
QList<QStringList> libreOfficeRows(const QString& path);
// The text of a PDF file, page by page (pdftotext -layout).
QStringList pdfPages(const QString& path);
// The page of every picture in a PDF file, in the file's order (pdfimages -list).
QList<int> pdfImagePages(const QString& path);
} // namespace OutsideReaders
