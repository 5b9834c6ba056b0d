#include "course/ResultsIndex.h"

#include "course/ResultFile.h"
#include "course/ResultReader.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/os/DirectoryListing.h"
#include "platform/os/ShortDate.h"

#include <unordered_map>

namespace ResultsIndex {

namespace {

// Where the fields of vremen stand in the cursor, looked up once per rebuild.
struct RecordFields {
    explicit RecordFields(const TableCursor& records)
        : listname(records.fieldIndex(QStringLiteral("listname")))
        , data(records.fieldIndex(QStringLiteral("data")))
        , group(records.fieldIndex(QStringLiteral("group")))
        , ball(records.fieldIndex(QStringLiteral("ball")))
        , ocenka(records.fieldIndex(QStringLiteral("ocenka")))
        , procent(records.fieldIndex(QStringLiteral("procent")))
        , fam(records.fieldIndex(QStringLiteral("fam")))
        , nam(records.fieldIndex(QStringLiteral("nam"))) {}
    int listname, data, group, ball, ocenka, procent, fam, nam;
};

using RecordOfId = std::unordered_map<qint32, qint64>;

// Record n is found by its id: one pass over the table finds every id's first record, where a Locate
// for every file would read the whole table once per file.
RecordOfId recordsById(TableCursor& records) {
    constexpr int block = 4096;
    RecordOfId recordOfId;
    const int idField = records.fieldIndex(QStringLiteral("id"));
    for (std::vector<qint64> rowids = records.rowidsAfter(0, block); !rowids.empty();
         rowids = records.rowidsAfter(rowids.back(), block)) {
        for (const qint64 rowid : rowids) {
            bool isNumber = false;
            const qint32 id = records.fieldTextAt(rowid, idField).toInt(&isNumber);
            if (isNumber) {
                recordOfId.try_emplace(id, rowid);
            }
        }
    }
    return recordOfId;
}

void writeRecord(TableCursor& records, const RecordFields& fields, const RecordOfId& recordOfId, qint32 n,
                 const QString& file, const QString& date, const ResultSummary& summary) {
    if (const auto found = recordOfId.find(n); found != recordOfId.end()) {
        // Coming back to the window lists the same files again: a record that already holds them
        // needs no writing.
        const qint64 rowid = found->second;
        const auto holds = [&](int field, const QString& text) {
            return records.fieldTextAt(rowid, field) == text;
        };
        if (holds(fields.listname, file) && holds(fields.data, date) && holds(fields.group, summary.group) &&
            holds(fields.ball, QString::number(summary.points)) &&
            holds(fields.ocenka, QString::number(summary.grade)) &&
            holds(fields.procent, QString::number(summary.percentage)) &&
            holds(fields.fam, summary.surname) && holds(fields.nam, summary.firstName)) {
            return;
        }
        records.moveToRowid(rowid);
        records.edit();
    } else {
        records.insert();
        records.setFieldInteger(QStringLiteral("id"), n);
    }
    records.setFieldText(QStringLiteral("listname"), file);
    records.setFieldText(QStringLiteral("data"), date);
    records.setFieldText(QStringLiteral("group"), summary.group);
    records.setFieldInteger(QStringLiteral("ball"), summary.points);
    records.setFieldInteger(QStringLiteral("ocenka"), summary.grade);
    records.setFieldInteger(QStringLiteral("procent"), summary.percentage);
    records.setFieldText(QStringLiteral("fam"), summary.surname);
    records.setFieldText(QStringLiteral("nam"), summary.firstName);
    records.post();
}

} // namespace

ResultsListing rebuild(Database& database, TableCursor& records, const QString& directory) {
    const QString given = directory.isEmpty() ? ResultFile::directory() : directory;
    const QString folder = given.endsWith(QLatin1Char('/')) || given.endsWith(QLatin1Char('\\'))
                               ? given
                               : given + QLatin1Char('/');
    const QString extension = ResultFile::extension();
    const QStringList files = os::listFiles(folder, extension);
    const RecordOfId recordOfId = recordsById(records);
    const RecordFields fields(records);
    ResultsListing listed;
    database.transaction([&] {
        for (const QString& file : files) {
            const ResultReading reading = ResultSummaryReader::readFile(folder + file);
            if (!reading.summary) {
                listed.leftOut << QStringLiteral("«%1»: %2").arg(file, reading.refusal);
                continue;
            }
            const ResultSummary& summary = *reading.summary;
            const qint32 n = qint32(listed.names.size()) + 1;
            const QString date = os::shortDateText(summary.date);
            writeRecord(records, fields, recordOfId, n, file, date, summary);
            listed.names << file.chopped(extension.size());
            listed.dates << date;
            listed.points << QString::number(summary.points);
        }
    });
    return listed;
}

} // namespace ResultsIndex
