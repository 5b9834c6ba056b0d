#include "TableCursor.h"

#include "Database.h"
#include "Errors.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <limits>

namespace {

// Every open cursor of the process, by database file and table, so that a change made through one
// cursor can first let the others keep the values they show.
std::map<QString, std::vector<TableCursor*>>& openCursors() {
    static std::map<QString, std::vector<TableCursor*>> cursors;
    return cursors;
}

const QString isoDateFormat = QStringLiteral("yyyy-MM-dd");

QDate storedDate(const QVariant& value) {
    return QDate::fromString(value.toString().left(10), isoDateFormat);
}

qint32 toInt32(qint64 value) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        throw ConversionError(QStringLiteral("Число %1 не помещается в целое поле.").arg(value));
    }
    return qint32(value);
}

// A record's auto-number is read as its rowid and records are found by it, so the field must be the
// table's INTEGER PRIMARY KEY, SQLite's other name for the rowid: then it is the table's only key
// column and no index of its own backs the key (any other key, or a table without rowid, has one).
void requireRowidKey(const Database& database, const QString& table, const QString& field) {
    Statement keys = database.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0"));
    keys.bindText(1, table);
    QStringList keyColumns;
    while (keys.step()) {
        keyColumns << keys.text(0);
    }
    Statement keyIndexes =
        database.prepare(QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) WHERE origin = 'pk'"));
    keyIndexes.bindText(1, table);
    keyIndexes.step();
    const bool isRowid = keyColumns.size() == 1 && keyColumns[0].compare(field, Qt::CaseInsensitive) == 0 &&
                         keyIndexes.integer(0) == 0;
    if (!isRowid) {
        throw DatabaseError(
            QStringLiteral("В таблице «%2» базы данных «%1» поле «%3» не является номером записи (INTEGER "
                           "PRIMARY KEY), а программа находит записи по этому номеру. Эту базу сделала не "
                           "программа: положите на её место копию, сделанную командой «Создать копию», или "
                           "создайте рабочий каталог заново командой larventa-setup create.")
                .arg(QDir::toNativeSeparators(database.path()), table, field));
    }
}

} // namespace

TableCursor::TableCursor(Database& db, const QString& table, const QStringList& fieldNames)
    : database(db)
    , definition(Schema::table(table)) {
    if (fieldNames.isEmpty()) {
        fields = definition.fields;
    } else {
        for (const QString& name : fieldNames) {
            const FieldSpec* field = definition.field(name);
            if (!field) {
                throw DatabaseError(
                    QStringLiteral("В таблице «%1» нет поля «%2».").arg(definition.name, name));
            }
            fields.push_back(*field);
        }
    }
    QStringList names;
    QStringList quotedNames;
    for (const FieldSpec& field : fields) {
        names << field.name;
        quotedNames << Sql::quoted(field.name);
    }
    database.requireFields(definition.name, names);
    for (const FieldSpec& field : definition.fields) {
        if (field.kind == FieldKind::AutoNumber) {
            requireRowidKey(database, definition.name, field.name);
        }
    }
    selectList = quotedNames.join(QStringLiteral(", "));
    emptyRecord = Record(fields.size());

    Statement maxRowid =
        database.prepare(QStringLiteral("SELECT max(rowid) FROM %1").arg(Sql::quoted(definition.name)));
    maxRowid.step();
    maxRowidAtOpen = maxRowid.isNull(0) ? 0 : maxRowid.integer(0);

    const QString canonical = QFileInfo(database.path()).canonicalFilePath();
    registryKey =
        (canonical.isEmpty() ? database.path() : canonical) + QLatin1Char('\n') + definition.name.toLower();
    openCursors()[registryKey].push_back(this);
}

TableCursor::~TableCursor() {
    auto& cursors = openCursors()[registryKey];
    cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
    if (cursors.empty()) {
        openCursors().erase(registryKey);
    }
}

int TableCursor::fieldIndex(const QString& field) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    throw DatabaseError(QStringLiteral("Поле «%1» не открыто в таблице «%2».").arg(field, definition.name));
}

void TableCursor::ensureOrder() {
    if (orderLoaded) {
        return;
    }
    Statement rows = database.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE rowid <= ?1 ORDER BY rowid")
                                          .arg(Sql::quoted(definition.name)));
    rows.bindInteger(1, maxRowidAtOpen);
    while (rows.step()) {
        order.push_back(rows.integer(0));
    }
    // Rows that other cursors deleted before this one first looked still belong to its order.
    if (!keptBeforeOrder.empty()) {
        order.insert(order.end(), keptBeforeOrder.begin(), keptBeforeOrder.end());
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        keptBeforeOrder.clear();
    }
    orderLoaded = true;
    position = order.empty() ? -1 : 0;
}

bool TableCursor::inOrder(qint64 rowid) const {
    return std::binary_search(order.begin(), order.end(), rowid);
}

TableCursor::Record TableCursor::fetch(qint64 rowid) const {
    if (!fetchStatement) {
        fetchStatement.emplace(database.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                                    .arg(selectList, Sql::quoted(definition.name))));
    }
    Statement& statement = *fetchStatement;
    statement.reset();
    statement.bindInteger(1, rowid);
    Record record(fields.size());
    if (statement.step()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            record[i] = statement.value(int(i));
        }
    }
    statement.reset();
    return record;
}

void TableCursor::readAround(int around) {
    constexpr int before = 16;
    constexpr int after = 48;
    const int from = std::max(0, around - before);
    const int to = std::min(int(order.size()) - 1, around + after);
    if (!blockStatement) {
        blockStatement.emplace(database.prepare(
            QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                .arg(selectList, Sql::quoted(definition.name))));
    }
    Statement& block = *blockStatement;
    block.reset();
    block.bindInteger(1, order[size_t(from)]);
    block.bindInteger(2, order[size_t(to)]);
    readAhead.clear();
    while (block.step()) {
        const qint64 rowid = block.integer(0);
        if (!inOrder(rowid)) {
            continue;
        }
        Record record(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            record[i] = block.value(int(i) + 1);
        }
        readAhead.emplace(rowid, std::move(record));
    }
    block.reset();
}

const TableCursor::Record& TableCursor::currentRecord() {
    ensureOrder();
    if (position < 0) {
        return emptyRecord;
    }
    const qint64 rowid = currentRowid();
    const auto kept = keptRows.find(rowid);
    if (kept != keptRows.end()) {
        return kept->second;
    }
    auto read = readAhead.find(rowid);
    if (read == readAhead.end()) {
        readAround(position);
        // A row another program removed reads as empty.
        read = readAhead.try_emplace(rowid, Record(fields.size())).first;
    }
    return read->second;
}

QVariant TableCursor::currentValue(int index) {
    if (state != State::Browse) {
        return buffer[size_t(index)];
    }
    ensureOrder();
    if (fieldSpec(index).kind == FieldKind::AutoNumber) {
        // The auto-number is the row's identity, so it needs no fetch.
        return position < 0 ? QVariant() : QVariant(currentRowid());
    }
    return currentRecord()[size_t(index)];
}

void TableCursor::moveTo(int newPosition) {
    position = newPosition;
}

void TableCursor::leaveEditing() {
    if (state == State::Browse) {
        return;
    }
    if (std::find(changed.begin(), changed.end(), true) != changed.end()) {
        post();
    } else {
        cancel();
    }
}

void TableCursor::first() {
    leaveEditing();
    ensureOrder();
    endReached = false;
    moveTo(order.empty() ? -1 : 0);
}

void TableCursor::last() {
    leaveEditing();
    ensureOrder();
    endReached = false;
    moveTo(int(order.size()) - 1);
}

void TableCursor::next() {
    leaveEditing();
    ensureOrder();
    if (position + 1 < int(order.size())) {
        endReached = false;
        moveTo(position + 1);
    } else {
        endReached = true;
    }
}

void TableCursor::prior() {
    leaveEditing();
    ensureOrder();
    endReached = false;
    if (position > 0) {
        moveTo(position - 1);
    }
}

bool TableCursor::isEmpty() {
    ensureOrder();
    return order.empty();
}

bool TableCursor::locateWhere(const QString& condition, const QVariant& parameter,
                              const std::function<bool(const QVariant&)>& matches, int index) {
    Statement candidates = database.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                                                .arg(Sql::quoted(definition.name), condition));
    if (parameter.isValid()) {
        candidates.bind(1, parameter);
    }
    qint64 found = -1;
    while (candidates.step()) {
        const qint64 rowid = candidates.integer(0);
        if (!keptRows.count(rowid) && inOrder(rowid)) {
            found = rowid;
            break;
        }
    }
    // Rows that other cursors changed are matched on the values this cursor still shows.
    for (const auto& [rowid, record] : keptRows) {
        if (found >= 0 && rowid >= found) {
            break;
        }
        if (inOrder(rowid) && matches(record[size_t(index)])) {
            found = rowid;
            break;
        }
    }
    if (found < 0) {
        return false;
    }
    moveTo(int(std::lower_bound(order.begin(), order.end(), found) - order.begin()));
    endReached = false;
    return true;
}

bool TableCursor::locate(const QString& field, const QString& value) {
    leaveEditing();
    ensureOrder();
    const int index = fieldIndex(field);
    const QString column = Sql::quoted(fieldSpec(index).name);
    const FieldKind kind = fieldSpec(index).kind;
    if (value.isEmpty()) {
        return locateWhere(
            QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column), {},
            [](const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }, index);
    }
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer: {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok) {
            return false;
        }
        return locateWhere(
            QStringLiteral("%1 = ?1").arg(column), QVariant(number),
            [number](const QVariant& v) { return !v.isNull() && v.toLongLong() == number; }, index);
    }
    case FieldKind::DateTime: {
        const QDate date = QLocale().toDate(value, QLocale::ShortFormat);
        if (!date.isValid()) {
            return false;
        }
        const QString stored = date.toString(isoDateFormat);
        return locateWhere(
            QStringLiteral("substr(%1, 1, 10) = ?1").arg(column), QVariant(stored),
            [date](const QVariant& v) { return storedDate(v) == date; }, index);
    }
    case FieldKind::Text:
        break;
    }
    return locateWhere(
        QStringLiteral("%1 = ?1").arg(column), QVariant(value),
        [value](const QVariant& v) { return !v.isNull() && v.toString() == value; }, index);
}

bool TableCursor::locateByBeginning(const QString& field, const QString& text) {
    if (text.isEmpty()) {
        return locate(field, text);
    }
    leaveEditing();
    ensureOrder();
    const int index = fieldIndex(field);
    const QString column = Sql::quoted(fieldSpec(index).name);
    // substr compares characters exactly, where LIKE would ignore case and treat % and _ as wildcards.
    return locateWhere(
        QStringLiteral("substr(CAST(%1 AS TEXT), 1, length(?1)) = ?1").arg(column), QVariant(text),
        [this, index, text](const QVariant& v) { return displayText(index, v).startsWith(text); }, index);
}

void TableCursor::edit() {
    if (state != State::Browse) {
        return;
    }
    ensureOrder();
    if (order.empty()) {
        insert();
        return;
    }
    buffer = currentRecord();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::AutoNumber) {
            buffer[i] = QVariant(currentRowid());
        }
    }
    changed.assign(fields.size(), false);
    state = State::Edit;
}

void TableCursor::insert() {
    leaveEditing();
    ensureOrder();
    buffer = Record(fields.size());
    changed.assign(fields.size(), false);
    state = State::Insert;
}

void TableCursor::cancel() {
    state = State::Browse;
    buffer.clear();
    changed.clear();
}

void TableCursor::checkLengths() const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::Text && buffer[i].toString().size() > Schema::maxTextLength) {
            throw DatabaseError(QStringLiteral("Текст поля «%1» длиннее %2 знаков.")
                                    .arg(fields[i].name)
                                    .arg(Schema::maxTextLength));
        }
    }
}

void TableCursor::post() {
    if (state == State::Browse) {
        throw DatabaseError(
            QStringLiteral("Таблица «%1» не находится в режиме изменения или вставки.").arg(definition.name));
    }
    checkLengths();
    const QString table = Sql::quoted(definition.name);
    if (state == State::Edit) {
        QStringList assignments;
        std::vector<QVariant> values;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (changed[i]) {
                assignments << Sql::quoted(fields[i].name) + QStringLiteral(" = ?");
                values.push_back(buffer[i]);
            }
        }
        if (assignments.isEmpty()) {
            cancel();
            return;
        }
        const qint64 rowid = currentRowid();
        for (TableCursor* other : openCursors()[registryKey]) {
            if (other != this) {
                other->keepRowBeforeChange(rowid, false);
            }
        }
        database.transaction([&] {
            Statement update = database.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                    .arg(table, assignments.join(QStringLiteral(", "))));
            int position_ = 1;
            for (const QVariant& value : values) {
                update.bind(position_++, value);
            }
            update.bindInteger(position_, rowid);
            update.step();
            if (database.changes() == 0) {
                throw DatabaseError(QStringLiteral("Запись не найдена в таблице «%1»: её удалили после "
                                                   "открытия таблицы.")
                                        .arg(definition.name));
            }
        });
        const auto kept = keptRows.find(rowid);
        if (kept != keptRows.end()) {
            kept->second = buffer;
        }
        readAhead.erase(rowid);
        cancel();
        return;
    }

    QStringList columns;
    QStringList marks;
    std::vector<QVariant> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind != FieldKind::AutoNumber) {
            columns << Sql::quoted(fields[i].name);
            marks << QStringLiteral("?");
            values.push_back(buffer[i]);
        }
    }
    qint64 rowid = 0;
    database.transaction([&] {
        const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                    .arg(table, columns.join(QStringLiteral(", ")),
                                                         marks.join(QStringLiteral(", ")));
        Statement add = database.prepare(sql);
        int position_ = 1;
        for (const QVariant& value : values) {
            add.bind(position_++, value);
        }
        add.step();
        rowid = database.lastInsertRowid();
    });
    // Auto-numbered tables never reuse a rowid, so the new row comes last; a table without an
    // auto-number may hand out a rowid again, and then the order stays sorted.
    order.insert(std::upper_bound(order.begin(), order.end(), rowid), rowid);
    cancel();
    moveTo(int(std::lower_bound(order.begin(), order.end(), rowid) - order.begin()));
    endReached = false;
}

void TableCursor::deleteRecord() {
    if (state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    ensureOrder();
    if (order.empty()) {
        throw DatabaseError(
            QStringLiteral("Нельзя удалить запись: в таблице «%1» нет записей.").arg(definition.name));
    }
    const qint64 rowid = currentRowid();
    for (TableCursor* other : openCursors()[registryKey]) {
        if (other != this) {
            other->keepRowBeforeChange(rowid, true);
        }
    }
    database.transaction([&] {
        Statement remove = database.prepare(
            QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(Sql::quoted(definition.name)));
        remove.bindInteger(1, rowid);
        remove.step();
    });
    keptRows.erase(rowid);
    readAhead.erase(rowid);
    order.erase(order.begin() + position);
    if (position >= int(order.size())) {
        position = int(order.size()) - 1;
    }
    endReached = false;
}

void TableCursor::keepRowBeforeChange(qint64 rowid, bool deleting) {
    const bool shown = orderLoaded ? inOrder(rowid) : rowid <= maxRowidAtOpen;
    if (!shown) {
        return;
    }
    if (!keptRows.count(rowid)) {
        const auto read = readAhead.find(rowid);
        keptRows.emplace(rowid, read != readAhead.end() ? read->second : fetch(rowid));
    }
    if (deleting && !orderLoaded) {
        keptBeforeOrder.insert(rowid);
    }
}

QString TableCursor::displayText(int index, const QVariant& value) const {
    if (value.isNull() || !value.isValid()) {
        return {};
    }
    switch (fieldSpec(index).kind) {
    case FieldKind::DateTime: {
        const QDate date = storedDate(value);
        return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : value.toString();
    }
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        if (value.typeId() == QMetaType::LongLong) {
            return QString::number(value.toLongLong());
        }
        return value.toString();
    case FieldKind::Text:
        break;
    }
    return value.toString();
}

QString TableCursor::fieldText(const QString& field) {
    const int index = fieldIndex(field);
    return displayText(index, currentValue(index));
}

qint32 TableCursor::fieldInteger(const QString& field) {
    const int index = fieldIndex(field);
    const QVariant value = currentValue(index);
    if (value.isNull() || !value.isValid()) {
        return 0;
    }
    if (fieldSpec(index).kind == FieldKind::DateTime) {
        throw ConversionError(
            QStringLiteral("Поле «%1» содержит дату, а не число.").arg(fieldSpec(index).name));
    }
    if (value.typeId() == QMetaType::LongLong) {
        return toInt32(value.toLongLong());
    }
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    if (!ok) {
        throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(value.toString()));
    }
    return toInt32(number);
}

void TableCursor::setFieldText(const QString& field, const QString& text) {
    const int index = fieldIndex(field);
    if (state == State::Browse) {
        throw DatabaseError(
            QStringLiteral("Таблица «%1» не находится в режиме изменения или вставки.").arg(definition.name));
    }
    QVariant value;
    switch (fieldSpec(index).kind) {
    case FieldKind::AutoNumber:
        throw DatabaseError(QStringLiteral("Поле «%1» нельзя изменить: его номер даёт база данных.")
                                .arg(fieldSpec(index).name));
    case FieldKind::Integer:
        if (!text.isEmpty()) {
            bool ok = false;
            const qint32 number = text.toInt(&ok);
            if (!ok) {
                throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(text));
            }
            value = QVariant(qint64(number));
        }
        break;
    case FieldKind::DateTime:
        if (!text.isEmpty()) {
            const QDate date = QLocale().toDate(text, QLocale::ShortFormat);
            if (!date.isValid()) {
                throw ConversionError(QStringLiteral("«%1» не является датой.").arg(text));
            }
            value = QVariant(date.toString(isoDateFormat));
        }
        break;
    case FieldKind::Text:
        value = QVariant(text);
        break;
    }
    buffer[size_t(index)] = value;
    changed[size_t(index)] = true;
}

void TableCursor::setFieldInteger(const QString& field, qint32 value) {
    const int index = fieldIndex(field);
    switch (fieldSpec(index).kind) {
    case FieldKind::DateTime:
        throw ConversionError(
            QStringLiteral("Поле «%1» содержит дату, а не число.").arg(fieldSpec(index).name));
    case FieldKind::AutoNumber:
    case FieldKind::Text:
    case FieldKind::Integer:
        break;
    }
    setFieldText(field, QString::number(value));
}
