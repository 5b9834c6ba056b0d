/*
 * Reads the course tables out of an old Access file and checks them against the program's schema.
 * For each schema table a TableReader matches columns to fields, converts the values and checks
 * the ids; what the program cannot accept throws, and what it merely drops or shows differently
 * becomes a note. The same reading can run directly or apart from the caller. In the second case
 * readAndPack flattens the result into bytes and readOldDatabaseApart rebuilds it, so these two
 * functions must agree on the order and width of every value.
 */
#include "tools/setup/OldDatabase.h"

#include "data/Database.h"
#include "tools/setup/ApartProcess.h"
#include "tools/setup/ImportText.h"

#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <limits>
#include <set>

namespace {

// Whether a stored column kind can feed a program field. For whole numbers only the three integer
// kinds pass; Currency, Single, Double and Decimal are refused by type, even if every stored value
// happens to be whole.
bool fits(FieldKind kind, JetType type) {
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return type == JetType::Byte || type == JetType::Integer || type == JetType::LongInteger;
    case FieldKind::Text:
        return type == JetType::Text || type == JetType::Memo;
    case FieldKind::DateTime:
        return type == JetType::DateTime;
    }
    return false;
}

QString kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return QStringLiteral("целое число");
    case FieldKind::Text:
        return QStringLiteral("текст");
    case FieldKind::DateTime:
        return QStringLiteral("дата");
    }
    return {};
}

// Reads one table. It keeps references to the file, the schema and the notes list, so it must not
// outlive them. The table it returns points to the schema as well, but no longer needs the file.
class TableReader {
public:
    TableReader(const JetFile& source, const TableSpec& table, QStringList& notesOut)
        : file(source)
        , schema(table)
        , notes(notesOut) {}

    OldTable read() {
        const std::vector<JetColumn> columns = file.columns(schema.name);
        std::vector<int> indexes;
        // Indexes are collected in schema order, and the file returns values for exactly these
        // columns. So stored[i] belongs to schema.fields[i], wherever the column stood in the
        // Access table.
        for (const FieldSpec& field : schema.fields) {
            indexes.push_back(matchColumn(columns, field));
        }
        noteUnknownColumns(columns);

        OldTable table{&schema, {}};
        int number = 0;
        for (const JetRow& stored : file.rows(schema.name, indexes)) {
            // Counts records from 1 and serves only the error messages.
            ++number;
            std::vector<QVariant> row;
            for (size_t i = 0; i < schema.fields.size(); ++i) {
                row.push_back(convert(schema.fields[i], stored[i], number));
            }
            table.rows.push_back(std::move(row));
        }
        // Takes the first schema field to be the id; indexes.front() is the Access column it was
        // matched to.
        checkIdentities(table, columns, indexes.front());
        noteLongTexts(table);
        return table;
    }

private:
    // Finds the Access column for a field with letter case ignored, so "ID" serves for "id". A
    // missing column or one of an unsuitable kind ends the import, because every schema field must
    // have a source.
    int matchColumn(const std::vector<JetColumn>& columns, const FieldSpec& field) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(field.name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (!fits(field.kind, columns[i].type)) {
                throw ImportError(
                    QStringLiteral("Поле «%3» таблицы «%2» базы данных «%1» имеет тип «%4», а программе "
                                   "нужно %5.")
                        .arg(shown(file.shownName()), schema.name, columns[i].name,
                             jetTypeName(columns[i].type), kindName(field.kind)));
            }
            return int(i);
        }
        throw ImportError(QStringLiteral("В таблице «%2» базы данных «%1» нет поля «%3».")
                              .arg(shown(file.shownName()), schema.name, field.name));
    }

    void noteUnknownColumns(const std::vector<JetColumn>& columns) const {
        QStringList unknown;
        for (const JetColumn& column : columns) {
            if (!schema.field(column.name)) {
                unknown << column.name;
            }
        }
        if (!unknown.isEmpty()) {
            notes << QStringLiteral("Поля таблицы «%1», которых программа не знает, не перенесены: %2.")
                         .arg(schema.name, quotedList(unknown));
        }
    }

    // The middle part of an error message; the callers put the file name before it and the
    // offending value after it.
    QString where(const FieldSpec& field, int number) const {
        return QStringLiteral("в поле «%1» таблицы «%2» (запись %3)")
            .arg(field.name, schema.name)
            .arg(number);
    }

    // Turns one stored text into the value the new database gets. NULL becomes a null QVariant and
    // stays distinct from an empty text, which only a text field accepts: in a number or date
    // field it fails to parse and throws.
    QVariant convert(const FieldSpec& field, const JetValue& value, int number) const {
        if (!value) {
            return {};
        }
        switch (field.kind) {
        case FieldKind::AutoNumber:
        case FieldKind::Integer: {
            bool ok = false;
            const qint64 integer = value->toLongLong(&ok);
            // Parsed as 64 bits so that a value beyond the 32-bit range is seen and refused
            // instead of wrapping: 2147483647 passes, 2147483648 throws.
            if (!ok || integer < std::numeric_limits<qint32>::min() ||
                integer > std::numeric_limits<qint32>::max()) {
                throw ImportError(QStringLiteral("Не удаётся перенести базу данных «%1»: %2 не целое число "
                                                 "«%3».")
                                      .arg(shown(file.shownName()), where(field, number), *value));
            }
            return QVariant(integer);
        }
        case FieldKind::DateTime: {
            // The stored form has fixed positions: ten characters of date, one space, then the
            // time from index 11.
            const QDate date = QDate::fromString(value->left(10), QStringLiteral("yyyy-MM-dd"));
            const QTime time = QTime::fromString(value->mid(11), QStringLiteral("HH:mm:ss"));
            if (!date.isValid() || !time.isValid()) {
                throw ImportError(QStringLiteral("Не удаётся перенести базу данных «%1»: %2 дата «%3» не "
                                                 "читается.")
                                      .arg(shown(file.shownName()), where(field, number), *value));
            }
            // Access keeps a bare date as midnight, so midnight is dropped: "2019-09-01 00:00:00"
            // becomes "2019-09-01", while "2019-09-01 13:45:00" is kept whole. A moment that
            // really was midnight also loses its time.
            return QVariant(time == QTime(0, 0) ? date.toString(QStringLiteral("yyyy-MM-dd")) : *value);
        }
        case FieldKind::Text:
            return QVariant(*value);
        }
        return {};
    }

    // The id of a counter table is the row's identity: it must be there and unique.
    void checkIdentities(const OldTable& table, const std::vector<JetColumn>& columns, int idColumn) const {
        if (!schema.hasAutoNumber()) {
            return;
        }
        std::set<qint64> seen;
        // Ids were limited to 32 bits in convert, so the first one always exceeds this start value
        // and cannot break the order.
        qint64 previous = std::numeric_limits<qint64>::min();
        bool ascending = true;
        int number = 0;
        for (const std::vector<QVariant>& row : table.rows) {
            ++number;
            if (row.front().isNull()) {
                throw ImportError(QStringLiteral("Не удаётся перенести базу данных «%1»: в таблице «%2» у "
                                                 "записи %3 нет номера id.")
                                      .arg(shown(file.shownName()), schema.name)
                                      .arg(number));
            }
            const qint64 id = row.front().toLongLong();
            if (!seen.insert(id).second) {
                throw ImportError(QStringLiteral("Не удаётся перенести базу данных «%1»: в таблице «%2» "
                                                 "номер id %3 встречается дважды.")
                                      .arg(shown(file.shownName()), schema.name)
                                      .arg(id));
            }
            // Once false it stays false. Ids 1, 3, 2 fail at the third row, and a later 4 does not
            // repair it. Gaps are fine, since only growth is tested.
            ascending = ascending && id > previous;
            previous = id;
        }
        if (!columns[size_t(idColumn)].autoNumber) {
            notes << QStringLiteral("Поле id таблицы «%1» в старой базе не было счётчиком; номера сохранены, "
                                    "новые записи получат следующие по порядку.")
                         .arg(schema.name);
        }
        if (!ascending) {
            // The program lists a counter table by id; Access kept these rows in another order.
            QString note = QStringLiteral("Записи таблицы «%1» хранились не по возрастанию id; программа "
                                          "покажет их по возрастанию id.")
                               .arg(schema.name);
            // Listing by id moves lectures to other places: stored as 5, 2, lecture 5 was first
            // and becomes second. Page files are copied under their old names, so the reader is
            // asked to check the pairing.
            if (schema.name == QStringLiteral("lection")) {
                note += QStringLiteral(" Страницы лекций названы по месту в списке: проверьте, что у "
                                       "каждой лекции своя страница.");
            }
            notes << note;
        }
    }

    // Only reports; the texts are carried over uncut. A text of exactly the maximum length is not
    // listed, and NULL counts as length 0. Rows are named by their first field, the id.
    void noteLongTexts(const OldTable& table) const {
        for (size_t i = 0; i < schema.fields.size(); ++i) {
            if (schema.fields[i].kind != FieldKind::Text) {
                continue;
            }
            QStringList ids;
            for (const std::vector<QVariant>& row : table.rows) {
                if (row[i].toString().size() > Schema::maxTextLength) {
                    ids << row.front().toString();
                }
            }
            if (!ids.isEmpty()) {
                notes << QStringLiteral("В поле «%1» таблицы «%2» текст длиннее %3 знаков (id %4): программа "
                                        "его покажет, но изменённым сохранит, только когда он станет короче.")
                             .arg(schema.fields[i].name, schema.name)
                             .arg(Schema::maxTextLength)
                             .arg(ids.join(QStringLiteral(", ")));
            }
        }
    }

    const JetFile& file;
    const TableSpec& schema;
    QStringList& notes;
};

} // namespace

// The name must match the schema's spelling exactly, letter case included.
const OldTable& OldDatabase::table(const QString& name) const {
    for (const OldTable& candidate : tables) {
        if (candidate.schema->name == name) {
            return candidate;
        }
    }
    throw ImportError(QStringLiteral("Программа не знает таблицы «%1».").arg(name));
}

OldDatabase readOldDatabase(const JetFile& file, const ApartProgress& progress) {
    OldDatabase old;
    // The schema drives the loop, so the result holds its tables in its order. A table the file
    // lacks throws, while extra tables in the file are only noted below.
    for (const TableSpec& schema : Schema::tables()) {
        if (progress) {
            progress(QStringLiteral("  таблица %1…").arg(schema.name));
        }
        old.tables.push_back(TableReader(file, schema, old.notes).read());
    }
    QStringList unknown;
    for (const QString& name : file.tableNames()) {
        const auto known =
            std::find_if(Schema::tables().begin(), Schema::tables().end(), [&](const TableSpec& schema) {
                return schema.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (known == Schema::tables().end()) {
            unknown << name;
        }
    }
    if (!unknown.isEmpty()) {
        old.notes << QStringLiteral("Таблицы, которых программа не знает, не перенесены: %1.")
                         .arg(quotedList(unknown));
    }
    return old;
}

// Reads directly in the calling process, without progress lines. The temporary JetFile lives until
// the call returns, which is enough because the result keeps no reference to it.
OldDatabase readOldDatabase(const QByteArray& bytes) {
    return readOldDatabase(*JetFile::fromBytes(bytes, databaseFileName));
}

namespace {

// The first value in the packed bytes; it tells the receiver whether tables or an error message
// follow.
enum class ApartAnswer : qint32 { Read, Refused };

// Packs the answer as: kind, notes, table count, then for each table its name, row count and
// values row by row. An Error is packed as its message, since an exception cannot travel with the
// bytes.
QByteArray readAndPack(const QString& path, const ApartProgress& progress) {
    QByteArray packed;
    QDataStream out(&packed, QIODevice::WriteOnly);
    try {
        // Reading finishes before the first value is written, so an Error thrown by it finds the
        // buffer still empty and Refused becomes its first value.
        const OldDatabase old = readOldDatabase(*JetFile::open(path), progress);
        // Counts are cast to fixed widths because the stream stores no type for them; the receiver
        // must read the same qint32 and qint64.
        out << qint32(ApartAnswer::Read) << old.notes << qint32(old.tables.size());
        for (const OldTable& table : old.tables) {
            // The name is sent in place of the schema pointer, which means nothing in another
            // process. No column count is needed: both sides take it from the schema.
            out << table.schema->name << qint64(table.rows.size());
            for (const std::vector<QVariant>& row : table.rows) {
                for (const QVariant& value : row) {
                    out << value;
                }
            }
        }
    } catch (const Error& error) {
        out << qint32(ApartAnswer::Refused) << error.message();
    }
    return packed;
}

} // namespace

OldDatabase readOldDatabaseApart(const QString& path, const ApartProgress& progress) {
    const qint64 size = QFileInfo(path).size();
    // Checked before the reading starts. A file of exactly the limit is still accepted, and a
    // missing file has size 0 and is reported by the reader instead.
    if (size > largestOldDatabase) {
        throw ImportError(
            QStringLiteral("Файл «%1» занимает %2 МБ, а база данных курса, даже очень большого, "
                           "меньше %3 МБ: это не база данных курса или она повреждена. "
                           "Проверьте, тот ли каталог выбран.")
                .arg(QDir::toNativeSeparators(path))
                .arg(size / (1024 * 1024))
                .arg(largestOldDatabase / (1024 * 1024)));
    }
    const ApartResult read =
        runApart([&path](const ApartProgress& report) { return readAndPack(path, report); },
                 oldDatabaseReading, progress);
    // Without a finished run the bytes hold no complete answer, so they are not looked at.
    if (!read.finished) {
        throw ImportError(QStringLiteral("База данных «%1» повреждена: чтение её таблиц пришлось прервать, "
                                         "программа чтения заняла слишком много памяти или времени или "
                                         "завершилась с ошибкой.")
                              .arg(QDir::toNativeSeparators(path)));
    }
    QDataStream in(read.bytes);
    qint32 answer = 0;
    in >> answer;
    if (ApartAnswer(answer) == ApartAnswer::Refused) {
        QString message;
        in >> message;
        // The failure arrives only as text, so it is thrown as ImportError whatever kind of Error
        // it was on the reading side.
        throw ImportError(message);
    }
    OldDatabase old;
    qint32 tables = 0;
    in >> old.notes >> tables;
    for (qint32 t = 0; t < tables; ++t) {
        QString name;
        qint64 rows = 0;
        in >> name >> rows;
        // Ties the table back to this process's own schema by name; the row width below follows
        // from it.
        OldTable table{&Schema::table(name), {}};
        for (qint64 r = 0; r < rows; ++r) {
            std::vector<QVariant> row(table.schema->fields.size());
            // Each QVariant is streamed with its type and null state, so NULL, empty text and
            // numbers come back as they were packed.
            for (QVariant& value : row) {
                in >> value;
            }
            table.rows.push_back(std::move(row));
        }
        old.tables.push_back(std::move(table));
    }
    return old;
}
