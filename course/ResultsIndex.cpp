#include "course/ResultsIndex.h"

#include "core/ShortDate.h"
#include "course/ResultFile.h"
#include "course/ResultSummaryReader.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/os/DirectoryListing.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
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
        QString name;
        qint64 size;
        qint64 modifiedNs;
        RecordTexts record;
        QString stem;
        QString points;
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
        listing = {};
        detach();
    }

    QString folder;
    // The files the last rebuild listed, in directory order, and the lists it gave of them.
    std::vector<File> files;
    ResultsListing listing;

    TableCursor* cursor = nullptr;
    int listener = 0;
    bool rebuilding = false;
    bool recordsKnown = false;
    qint64 othersChanges = 0;
    RecordOfId recordOfId;
    // Entry n - 1: the fields of record n as the table holds them, for the records seen or written.
    std::vector<std::optional<RecordTexts>> held;
};

Known::Known()
    : remembered(std::make_unique<Memory>()) {}

Known::~Known() = default;

namespace {

void writeRecord(TableCursor& records, const RecordFields& fields, Known::Memory& memory, qint32 n,
                 const RecordTexts& texts) {
    const size_t heldAt = size_t(n - 1);
    if (heldAt < memory.held.size() && memory.held[heldAt] == texts) {
        return;
    }
    if (heldAt >= memory.held.size()) {
        memory.held.resize(heldAt + 1);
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
            memory.held[heldAt] = texts;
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
    memory.held[heldAt] = texts;
}

// The files of the last rebuild, passed through in directory order beside the files listed now.
class EarlierFiles {
public:
    explicit EarlierFiles(std::vector<Known::Memory::File>& listedBefore)
        : files(listedBefore) {}

    // The file of this name listed last time, if it was: both listings come in the same order, so
    // the one to look at is the first not yet passed that does not come before the name.
    Known::Memory::File* find(const QString& name) {
        for (; next < files.size(); ++next) {
            if (files[next].name == name) {
                return &files[next++];
            }
            if (!os::precedesInDirectory(files[next].name, name)) {
                return nullptr;
            }
        }
        return nullptr;
    }
    size_t count() const { return files.size(); }

private:
    std::vector<Known::Memory::File>& files;
    size_t next = 0;
};

// The files a rebuild lists, made from the earlier ones. While every file is the earlier one at its
// place, unchanged, the earlier files serve as they are and nothing is moved.
class NowListed {
public:
    NowListed(std::vector<Known::Memory::File>& listedBefore, size_t atMost)
        : earlier(listedBefore)
        , most(atMost) {}

    size_t size() const { return count; }
    // The earlier file found for the next place, unchanged.
    const Known::Memory::File& keep(Known::Memory::File& found) {
        if (inPlace && count < earlier.size() && &found == &earlier[count]) {
            ++count;
            return found;
        }
        return add(std::move(found));
    }
    const Known::Memory::File& add(Known::Memory::File&& file) {
        moveOut();
        made.push_back(std::move(file));
        ++count;
        return made.back();
    }
    // Whether the files listed are the earlier ones, each at its place.
    bool asBefore() const { return inPlace && count == earlier.size(); }
    void takeInto(std::vector<Known::Memory::File>& files) {
        if (!asBefore()) {
            moveOut();
            files = std::move(made);
        }
    }

private:
    void moveOut() {
        if (inPlace) {
            inPlace = false;
            made.reserve(most);
            std::move(earlier.begin(), earlier.begin() + qsizetype(count), std::back_inserter(made));
        }
    }

    std::vector<Known::Memory::File>& earlier;
    size_t most;
    std::vector<Known::Memory::File> made;
    size_t count = 0;
    bool inPlace = true;
};

// What the listing and the record take from the file read now; nothing, with the reason, when the
// file cannot be listed. A refusal is not remembered: the file may be readable later (a lock, a right).
std::optional<Known::Memory::File> readFile(const QString& folder, const os::ListedFile& file,
                                            const QString& extension, ResultReading& refused) {
    ResultReading reading = ResultSummaryReader::readFile(folder + file.name);
    if (!reading.summary) {
        refused = std::move(reading);
        return std::nullopt;
    }
    const ResultSummary& summary = *reading.summary;
    return Known::Memory::File{file.name,
                               file.size,
                               file.modifiedNs,
                               recordTexts(file.name, shortdate::text(summary.date), summary),
                               file.name.chopped(extension.size()),
                               QString::number(summary.points)};
}

// Whether the rebuild would find every file as it read it last, each at its place, and every record
// holding it: then it has nothing to write, and opens no transaction, which on base.mdb would wait for
// another program's write to end.
bool nothingToWrite(const Known::Memory& memory, const std::vector<os::ListedFile>& files) {
    if (!memory.recordsKnown || files.size() != memory.files.size() || memory.held.size() < files.size()) {
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const Known::Memory::File& known = memory.files[i];
        if (files[i].name != known.name || files[i].size != known.size ||
            files[i].modifiedNs != known.modifiedNs || memory.held[i] != known.record) {
            return false;
        }
    }
    return true;
}

// The files left out, each as «file»: reason, in directory order: the entries the listing found to be
// no files, and the files refused at reading, added as the reading passes them.
class LeftOut {
public:
    explicit LeftOut(const std::vector<os::UnlistedEntry>& unlistedEntries)
        : unlisted(unlistedEntries) {}

    // The entries that come before the file.
    void passTo(const QString& name) {
        for (; next < unlisted.size() && os::precedesInDirectory(unlisted[next].name, name); ++next) {
            addUnlisted(unlisted[next]);
        }
    }
    void add(const os::ListedFile& file, const QString& reason) {
        texts << QStringLiteral("«%1»: %2").arg(file.name, reason);
        stamps << QStringLiteral("%1|%2|%3").arg(file.name).arg(file.size).arg(file.modifiedNs);
    }
    void fillIn(ResultsListing& listing) {
        for (; next < unlisted.size(); ++next) {
            addUnlisted(unlisted[next]);
        }
        listing.leftOut = texts;
        listing.leftOutStamps = stamps;
    }

private:
    void addUnlisted(const os::UnlistedEntry& entry) {
        texts << QStringLiteral("«%1»: %2").arg(entry.name, entry.reason);
        stamps << entry.name + QLatin1Char('|') + entry.reason;
    }

    const std::vector<os::UnlistedEntry>& unlisted;
    size_t next = 0;
    QStringList texts;
    QStringList stamps;
};

ResultsListing listingOf(const std::vector<Known::Memory::File>& files) {
    ResultsListing listing;
    for (QStringList* list : {&listing.names, &listing.dates, &listing.points}) {
        list->reserve(qsizetype(files.size()));
    }
    for (const Known::Memory::File& file : files) {
        listing.names << file.stem;
        listing.dates << file.record[1];
        listing.points << file.points;
    }
    return listing;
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
        memory.listing = {};
        memory.folder = folder;
    }
    const QString extension = ResultFile::extension();
    std::vector<os::UnlistedEntry> unlisted;
    const std::vector<os::ListedFile> files = os::listFilesWithStamps(folder, extension, &unlisted);
    // What is left out comes in directory order, the entries that are no files among the files refused.
    LeftOut leftOut(unlisted);
    memory.checkRecords(database, records);
    // checkRecords has found the table as the last rebuild left it, others' changes included.
    if (nothingToWrite(memory, files)) {
        ResultsListing listed = memory.listing;
        leftOut.fillIn(listed);
        return listed;
    }
    const RecordFields fields(records);
    NowListed listedFiles(memory.files, files.size());
    qint32 open = 0;
    memory.rebuilding = true;
    try {
        database.transaction([&] {
            EarlierFiles earlier(memory.files);
            for (const os::ListedFile& file : files) {
                leftOut.passTo(file.name);
                Known::Memory::File* const found = earlier.find(file.name);
                const qint32 n = qint32(listedFiles.size()) + 1;
                if (found && found->size == file.size && found->modifiedNs == file.modifiedNs) {
                    writeRecord(records, fields, memory, n, listedFiles.keep(*found).record);
                    continue;
                }
                ResultReading refused;
                std::optional<Known::Memory::File> read = readFile(folder, file, extension, refused);
                if (!read) {
                    if (refused.stillOpen) {
                        ++open;
                    } else {
                        leftOut.add(file, refused.refusal);
                    }
                    continue;
                }
                writeRecord(records, fields, memory, n, listedFiles.add(std::move(*read)).record);
            }
        });
    } catch (...) {
        memory.rebuilding = false;
        memory.forget();
        throw;
    }
    memory.rebuilding = false;
    if (!listedFiles.asBefore()) {
        listedFiles.takeInto(memory.files);
        memory.listing = listingOf(memory.files);
    }
    memory.recordsKnown = true;
    memory.othersChanges = database.othersChangeCount();
    ResultsListing listed = memory.listing;
    leftOut.fillIn(listed);
    listed.open = open;
    return listed;
}

} // namespace ResultsIndex
