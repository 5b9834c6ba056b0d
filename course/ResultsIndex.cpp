#include "course/ResultsIndex.h"

#include "course/ResultFile.h"
#include "course/ResultReader.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/os/DirectoryListing.h"
#include "platform/os/ShortDate.h"

#include <QHash>
#include <array>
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

// A record's fields as the index writes them: listname, data, group, ball, ocenka, procent, fam, nam.
using RecordTexts = std::array<QString, 8>;

RecordTexts recordTexts(const QString& file, const QString& date, const ResultSummary& summary) {
    return {file,
            date,
            summary.group,
            QString::number(summary.points),
            QString::number(summary.grade),
            QString::number(summary.percentage),
            summary.surname,
            summary.firstName};
}

} // namespace

struct Known::Memory {
    // A listed file as its last reading gave it, with what the listing and its record take from it.
    struct File {
        qint64 size;
        qint64 modifiedNs;
        RecordTexts record;
        QString stem;
        QString points;
        // The rebuild that last found the file in the directory.
        quint64 seen;
    };

    ~Memory() { detach(); }

    void detach() {
        if (cursor) {
            cursor->removeListener(listener);
        }
        cursor = nullptr;
        recordsKnown = false;
    }

    // Forgets the records when the table may hold other values than the ones last seen or written.
    void checkRecords(Database& database, TableCursor& records) {
        if (cursor != &records) {
            detach();
            cursor = &records;
            listener = records.addListener([this](const TableCursor::Event& event) {
                using Kind = TableCursor::Event::Kind;
                if (!rebuilding && (event.kind == Kind::Changed || event.kind == Kind::Added ||
                                    event.kind == Kind::Removed)) {
                    recordsKnown = false;
                }
            });
        }
        if (records.isEditing() || records.isInserting() || database.othersChangeCount() != othersChanges) {
            recordsKnown = false;
        }
        if (!recordsKnown) {
            recordOfId = recordsById(records);
            held.clear();
        }
    }

    void forget() {
        files.clear();
        detach();
    }

    QString folder;
    QHash<QString, File> files;
    quint64 rebuilds = 0;

    TableCursor* cursor = nullptr;
    int listener = 0;
    bool rebuilding = false;
    bool recordsKnown = false;
    qint64 othersChanges = 0;
    RecordOfId recordOfId;
    // The fields of record n as the table holds them, for the records seen or written.
    std::unordered_map<qint32, RecordTexts> held;
};

Known::Known()
    : remembered(std::make_unique<Memory>()) {}

Known::~Known() = default;

namespace {

void writeRecord(TableCursor& records, const RecordFields& fields, Known::Memory& memory, qint32 n,
                 const RecordTexts& texts) {
    const auto held = memory.held.find(n);
    if (held != memory.held.end() && held->second == texts) {
        return;
    }
    if (const auto found = memory.recordOfId.find(n); found != memory.recordOfId.end()) {
        // Coming back to the window lists the same files again: a record that already holds them
        // needs no writing.
        const qint64 rowid = found->second;
        const int order[] = {fields.listname, fields.data,    fields.group, fields.ball,
                             fields.ocenka,   fields.procent, fields.fam,   fields.nam};
        bool holds = true;
        for (size_t i = 0; i < texts.size() && holds; ++i) {
            holds = records.fieldTextAt(rowid, order[i]) == texts[i];
        }
        if (holds) {
            memory.held.insert_or_assign(n, texts);
            return;
        }
        records.moveToRowid(rowid);
        records.edit();
    } else {
        records.insert();
        records.setFieldInteger(QStringLiteral("id"), n);
    }
    records.setFieldText(QStringLiteral("listname"), texts[0]);
    records.setFieldText(QStringLiteral("data"), texts[1]);
    records.setFieldText(QStringLiteral("group"), texts[2]);
    records.setFieldText(QStringLiteral("ball"), texts[3]);
    records.setFieldText(QStringLiteral("ocenka"), texts[4]);
    records.setFieldText(QStringLiteral("procent"), texts[5]);
    records.setFieldText(QStringLiteral("fam"), texts[6]);
    records.setFieldText(QStringLiteral("nam"), texts[7]);
    records.post();
    memory.recordOfId.try_emplace(n, records.currentRowid());
    memory.held.insert_or_assign(n, texts);
}

// What the listing and the record take from the file: remembered when the file is the one read before,
// read otherwise; nothing, with the reason, when the file cannot be listed.
Known::Memory::File* listedFile(Known::Memory& memory, const QString& folder, const os::ListedFile& file,
                                const QString& extension, QString& refusal) {
    if (const auto known = memory.files.find(file.name);
        known != memory.files.end() && known->size == file.size && known->modifiedNs == file.modifiedNs) {
        known->seen = memory.rebuilds;
        return &*known;
    }
    const ResultReading reading = ResultSummaryReader::readFile(folder + file.name);
    if (!reading.summary) {
        // A file refused now may be readable later (a lock, a right), so a refusal is not kept.
        memory.files.remove(file.name);
        refusal = reading.refusal;
        return nullptr;
    }
    const ResultSummary& summary = *reading.summary;
    return &*memory.files.insert(
        file.name, Known::Memory::File{file.size, file.modifiedNs,
                                       recordTexts(file.name, os::shortDateText(summary.date), summary),
                                       file.name.chopped(extension.size()), QString::number(summary.points),
                                       memory.rebuilds});
}

} // namespace

ResultsListing rebuild(Database& database, TableCursor& records, const QString& directory, Known* known) {
    Known once;
    Known::Memory& memory = (known ? *known : once).memory();
    const QString given = directory.isEmpty() ? ResultFile::directory() : directory;
    const QString folder = given.endsWith(QLatin1Char('/')) || given.endsWith(QLatin1Char('\\'))
                               ? given
                               : given + QLatin1Char('/');
    if (folder != memory.folder) {
        memory.files.clear();
        memory.folder = folder;
    }
    const QString extension = ResultFile::extension();
    const std::vector<os::ListedFile> files = os::listFilesWithStamps(folder, extension);
    memory.checkRecords(database, records);
    const RecordFields fields(records);
    ResultsListing listed;
    for (QStringList* list : {&listed.names, &listed.dates, &listed.points}) {
        list->reserve(qsizetype(files.size()));
    }
    ++memory.rebuilds;
    memory.rebuilding = true;
    try {
        database.transaction([&] {
            for (const os::ListedFile& file : files) {
                QString refusal;
                const Known::Memory::File* read = listedFile(memory, folder, file, extension, refusal);
                if (!read) {
                    listed.leftOut << QStringLiteral("«%1»: %2").arg(file.name, refusal);
                    continue;
                }
                const qint32 n = qint32(listed.names.size()) + 1;
                writeRecord(records, fields, memory, n, read->record);
                listed.names << read->stem;
                listed.dates << read->record[1];
                listed.points << read->points;
            }
        });
    } catch (...) {
        memory.rebuilding = false;
        memory.forget();
        throw;
    }
    memory.rebuilding = false;
    memory.files.removeIf([&](const auto& file) { return file.value().seen != memory.rebuilds; });
    memory.recordsKnown = true;
    memory.othersChanges = database.othersChangeCount();
    return listed;
}

} // namespace ResultsIndex
