/*
 * Checks written files with independent programs, each started as a child process whose standard
 * output is parsed into Qt values. Everything goes through run(), which records a test failure and
 * returns empty bytes when a program fails, so the readers built on it then return empty results.
 * The workbook and CSV readers pass a small Python script that prints JSON; the LibreOffice reader
 * first converts the workbook to CSV and then reads that with Python.
 */
#include "tests/support/OutsideReaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace OutsideReaders {

namespace {

// The failure is recorded but does not stop the calling test, which goes on with empty bytes.
QByteArray run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The wait is at most two minutes, and it also returns false when the program could not be
    // started. A crash is asked about separately, since an exit code means something only after a
    // normal exit.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Dates are turned into text because json.dumps cannot write a datetime. A cell without a fill
// type gives null, so that the default colour of an unfilled cell is not taken for a fill.
const char* const xlsxDump = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            value = cell.value
            if isinstance(value, datetime.datetime):
                value = value.date().isoformat()
            cells.append({"value": value, "type": cell.data_type, "format": cell.number_format,
                          "bold": bool(cell.font and cell.font.b),
                          "fill": (cell.fill.fgColor.rgb if cell.fill and cell.fill.fill_type else None)})
        rows.append(cells)
    widths = [sheet.column_dimensions[openpyxl.utils.get_column_letter(i + 1)].width
              for i in range(sheet.max_column)]
    sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes, "filter": sheet.auto_filter.ref,
                   "widths": widths, "rows": rows})
print(json.dumps(sheets, ensure_ascii=False))
)";

// crlf compares the number of CR LF pairs with the number of parsed rows: "a;b\r\nc;d\r\n" has two
// of each and gives true. A last row without its line end gives false, and so does an empty file.
const char* const csvDump = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
bom = raw.startswith(b'\xef\xbb\xbf')
body = raw[3:] if bom else raw
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
crlf = body.endswith(b'\r\n') and body.count(b'\r\n') == len(rows)
print(json.dumps({"bom": bom, "crlf": crlf, "rows": rows}, ensure_ascii=False))
)";

} // namespace

// With -c the script itself is not counted as an argument, so the first of the arguments is
// sys.argv[1].
QByteArray python(const QString& script, const QStringList& arguments) {
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
}

QJsonDocument xlsx(const QString& path) {
    return QJsonDocument::fromJson(python(QString::fromUtf8(xlsxDump), {path}));
}

CsvReading csv(const QString& path) {
    // After a failed run the object is empty: both flags read as false and there are no rows.
    const QJsonObject read = QJsonDocument::fromJson(python(QString::fromUtf8(csvDump), {path})).object();
    CsvReading reading;
    reading.byteOrderMark = read[QStringLiteral("bom")].toBool();
    reading.crLfLines = read[QStringLiteral("crlf")].toBool();
    for (const QJsonValue& row : read[QStringLiteral("rows")].toArray()) {
        reading.rows << row.toVariant().toStringList();
    }
    return reading;
}

QList<QStringList> libreOfficeRows(const QString& path) {
    // Holds the profile and the converted file, and is removed on return, so the CSV has to be
    // parsed before that.
    QTemporaryDir scratch;
    const QString profile = QDir(scratch.path()).filePath(QStringLiteral("profile"));
    const QString converted = QDir(scratch.path()).filePath(QStringLiteral("converted"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), scratch.path());
    // Calc writes a number in the decimal separator of its own locale, which it takes from the
    // environment: the C locale's is a point, whichever locale the test runs in.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The filter's options: "," between fields, '"' around texts, UTF-8, the values as the cells hold
    // them (not as their formats show them).
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,false,false"),
         QStringLiteral("--outdir"), converted, path},
        environment);
    // The converter replaces only the last extension: "a.b.xlsx" becomes "a.b.csv", which is what
    // completeBaseName() gives.
    const QString csvPath =
        QDir(converted).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
    const QString script =
        QStringLiteral("import csv, json, sys\n"
                       "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'))), "
                       "ensure_ascii=False))\n");
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python(script, {csvPath})).array()) {
        rows << row.toVariant().toStringList();
    }
    return rows;
}

QStringList pdfPages(const QString& path) {
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
    // pdftotext ends every page with a form feed, so "one\ftwo\f" splits into three pieces and the
    // last, empty one is dropped. Only one piece is removed, so a blank last page still counts as
    // a page.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

QList<int> pdfImagePages(const QString& path) {
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<int> pages;
    // Two lines of column titles, then one line per picture, its page first.
    for (qsizetype line = 2; line < lines.size(); ++line) {
        // simplified() reduces the padding of the columns to single spaces, so the first section
        // is the page number: "   2     0 image" gives 2.
        pages << lines[line].simplified().section(QLatin1Char(' '), 0, 0).toInt();
    }
    return pages;
}

} // namespace OutsideReaders
