/*
 * Runs a store on one SQLite file: the constructor checks and opens it, prepare hands out
 * statements, and transaction groups their work. The store's statements share one connection
 * through a plain pointer, so whatever they write falls into the transaction open there. A failed
 * open, prepare or step becomes a DatabaseError whose text failureMessage picks by result code. A
 * new file starts without tables, so createTables has to follow before they are used. Other
 * methods read SQLite's own catalogue to check keys and number records, and backupTo copies the
 * database through a second connection.
 */
#include "data/SqliteStore.h"

#include "core/DatabaseFormat.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 5000;

// What SQLite's failure with this result code on the connection means for the user, in Russian: what
// happened to the database file, named, and what can be done about it. The file is the connection's
// own unless given.
QString failureMessage(sqlite3* connection, int resultCode, const QString& path = {}) {
    const char* name = connection && path.isEmpty() ? sqlite3_db_filename(connection, "main") : nullptr;
    const QString file = QDir::toNativeSeparators(name ? QString::fromUtf8(name) : path);
    // An extended code keeps its primary code in the low byte, so the mask brings the variants to
    // one case: SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10, SQLITE_IOERR.
    switch (resultCode & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Файл базы данных «%1» повреждён. Закройте программу и положите на его место "
                              "копию, сделанную командой «Создать копию» (меню «Администрирование»).")
            .arg(file);
    case SQLITE_BUSY:
        return QStringLiteral("Файл базы данных «%1» занят другой программой (например, ещё одной запущенной "
                              "Ларвентой или программой копирования). Закройте её и попробуйте снова.")
            .arg(file);
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка ввода-вывода при работе с файлом базы данных «%1». Проверьте диск, на "
                              "котором он лежит (подключён ли он, есть ли на нём место), и попробуйте снова; "
                              "если ошибка повторяется, положите на место файла копию, сделанную командой "
                              "«Создать копию».")
            .arg(file);
    case SQLITE_FULL:
        return QStringLiteral("На диске нет места для файла базы данных «%1», изменение не сохранено. "
                              "Освободите место на диске и попробуйте снова.")
            .arg(file);
    case SQLITE_READONLY:
        return QStringLiteral("Файл базы данных «%1» доступен только для чтения, изменение не сохранено. "
                              "Разрешите запись в файл и в его каталог.")
            .arg(file);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("Не удаётся открыть файл базы данных «%1». Проверьте, что файл и его каталог "
                              "доступны на чтение и запись.")
            .arg(file);
    case SQLITE_NOMEM:
        return QStringLiteral("Не хватает памяти для работы с базой данных «%1». Закройте другие программы и "
                              "попробуйте снова.")
            .arg(file);
    default:
        // Both texts go into one arg call, which fills the markers in a single pass, so a file
        // name that itself contains %2 stays intact. Without a connection the text comes from the
        // result code alone.
        return QStringLiteral("Ошибка базы данных «%1»: %2")
            .arg(file,
                 QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(resultCode)));
    }
}

DatabaseError sqliteError(sqlite3* connection) {
    return DatabaseError(failureMessage(connection, sqlite3_extended_errcode(connection)));
}

DatabaseFormat formatOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DatabaseError(failureMessage(nullptr, SQLITE_CANTOPEN, path));
    }
    return databaseFormatOf(file.read(32));
}

// The directory as one word of a shell command line, quoted only when it needs to be.
QString shellWord(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[\\w./:=+@%-]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (plain.match(text).hasMatch()) {
        return text;
    }
    QString quoted = text;
    // A shell knows no escapes inside single quotes, so a quote has to close the word, add an
    // escaped quote and open it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Owns the prepared statement but not the connection. Column values belong to the row of the
// latest step and have to be read before the next step or reset.
class SqliteStatement : public StoreStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql)
        : connection(db) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) {
            throw sqliteError(connection);
        }
        handle.reset(raw);
    }

    void bindNull(int position) override { sqlite3_bind_null(handle.get(), position); }
    void bindInteger(int position, qint64 value) override {
        sqlite3_bind_int64(handle.get(), position, value);
    }
    void bindText(int position, const QString& value) override {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone by the time step
        // reads them. A null QString is bound as empty text; NULL takes bindNull.
        sqlite3_bind_text(handle.get(), position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    bool step() override {
        const int result = sqlite3_step(handle.get());
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result == SQLITE_DONE) {
            return false;
        }
        // The error is built before the reset, since a later call on the connection can replace
        // the code and text it reports. The reset ends the failed run, so the statement no longer
        // holds locks for it.
        const DatabaseError error = sqliteError(connection);
        sqlite3_reset(handle.get());
        throw error;
    }

    void reset() override {
        sqlite3_reset(handle.get());
        // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not
        // bound again before the next step counts as NULL.
        sqlite3_clear_bindings(handle.get());
    }

    bool isNull(int column) const override {
        return sqlite3_column_type(handle.get(), column) == SQLITE_NULL;
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(handle.get(), column); }
    QString text(int column) const override {
        // The text has to be fetched before its length: this call may convert the value to UTF-8,
        // and sqlite3_column_bytes then gives the converted size. A NULL column gives a null
        // pointer and length 0, hence an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle.get(), column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(handle.get(), column));
    }
    QVariant value(int column) const override {
        switch (sqlite3_column_type(handle.get(), column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(integer(column));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(handle.get(), column));
        default:
            return QVariant(text(column));
        }
    }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    sqlite3* connection;
    std::unique_ptr<sqlite3_stmt, Finalizer> handle;
};

} // namespace

void SqliteStore::Closer::operator()(sqlite3* db) const {
    // sqlite3_close_v2 puts off the real closing until the last statement on the connection is
    // finalized, so a statement that outlives the store can still be released.
    sqlite3_close_v2(db);
}

SqliteStore::SqliteStore(const QString& path, Mode mode)
    : filePath(path) {
    const QString shown = QDir::toNativeSeparators(filePath);
    if (mode == Mode::CreateNew) {
        if (QFileInfo::exists(filePath)) {
            throw DatabaseError(QStringLiteral("Файл «%1» уже существует.").arg(shown));
        }
        openConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        return;
    }
    const QFileInfo file(filePath);
    if (file.isDir()) {
        throw DatabaseError(QStringLiteral("«%1» — каталог, а не файл базы данных. Уберите или переименуйте "
                                           "этот каталог и положите на его место файл базы данных, "
                                           "например копию, сделанную командой «Создать копию».")
                                .arg(shown));
    }
    if (!file.isFile()) {
        throw DatabaseError(QStringLiteral("Не найден файл базы данных «%1».").arg(shown));
    }
    switch (formatOf(filePath)) {
    case DatabaseFormat::SQLite:
        break;
    case DatabaseFormat::Access:
        throw DatabaseError(QStringLiteral("Файл «%1» — база данных Microsoft Access (Jet), а программа "
                                           "работает со своей. Преобразуйте её один раз командой\n"
                                           "larventa-setup import %2 <новый каталог>\n"
                                           "и запускайте программу в новом каталоге.")
                                .arg(shown, shellWord(QDir::toNativeSeparators(file.absolutePath()))));
    case DatabaseFormat::Other:
        throw DatabaseError(QStringLiteral("Файл «%1» не является базой данных программы.").arg(shown));
    }
    // Without SQLITE_OPEN_CREATE, a file that vanished after the checks fails to open instead of
    // being made anew. A write-protected file can still open for reading, and then fails at a
    // write with SQLITE_READONLY.
    openConnection(SQLITE_OPEN_READWRITE);
    // Reading the schema here makes a damaged, locked or unreadable file fail at opening, with its own
    // message, rather than at the first table a window opens.
    execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    // A rollback journal keeps the database in one file, so a plain copy between writes is consistent.
    // The mode can only change once the statement that read it is done.
    QString journalMode;
    {
        SqliteStatement modeStatement(connection.get(), QStringLiteral("PRAGMA journal_mode"));
        if (modeStatement.step()) {
            journalMode = modeStatement.text(0);
        }
    }
    if (journalMode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

void SqliteStore::openConnection(int flags) {
    sqlite3* raw = nullptr;
    const QByteArray utf8 = filePath.toUtf8();
    const int result = sqlite3_open_v2(utf8.constData(), &raw, flags, nullptr);
    // Ownership is taken before the result is looked at, because sqlite3_open_v2 usually gives a
    // connection for a failed open too, and it has to be closed. A null raw means there was no
    // memory for one.
    connection.reset(raw);
    if (result != SQLITE_OK) {
        throw DatabaseError(
            failureMessage(raw, raw ? sqlite3_extended_errcode(raw) : SQLITE_NOMEM, filePath));
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
}

// Rows are stepped over and dropped until the statement completes. SQLite prepares just the first
// statement of a text, so sql has to hold a single one.
void SqliteStore::execute(const QString& sql) {
    SqliteStatement statement(connection.get(), sql);
    while (statement.step()) {
    }
}

QString SqliteStore::shownName() const {
    return QDir::toNativeSeparators(filePath);
}

QString SqliteStore::identity() const {
    // Different spellings of a path, such as one through a symbolic link, give the same canonical
    // path; it is empty when the file does not exist.
    const QString canonical = QFileInfo(filePath).canonicalFilePath();
    return canonical.isEmpty() ? filePath : canonical;
}

std::unique_ptr<StoreStatement> SqliteStore::prepare(const QString& sql) {
    return std::make_unique<SqliteStatement>(connection.get(), sql);
}

int SqliteStore::changes() const {
    return sqlite3_changes(connection.get());
}

void SqliteStore::transaction(const std::function<void()>& work) {
    if (sqlite3_get_autocommit(connection.get()) == 0) {
        // Inside an open transaction (a window writing many records at once, each Post with its own
        // transaction) the work becomes a savepoint: it commits with the outer one, and a failure
        // still undoes exactly this work.
        execute(QStringLiteral("SAVEPOINT nested"));
        try {
            work();
            // RELEASE and ROLLBACK TO act on the latest savepoint of the name, so calls can nest
            // deeper under this one name.
            execute(QStringLiteral("RELEASE nested"));
        } catch (...) {
            // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE has to
            // follow. sqlite3_exec runs both statements and its result is ignored, whereas execute
            // could throw and replace the exception being passed on.
            sqlite3_exec(connection.get(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    // IMMEDIATE takes the write lock at once, so a file held by another writer fails here, before
    // work has run, and not at a write in the middle of it.
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // Also reached when COMMIT fails, which can leave the transaction open. After an error
        // such as a full disk SQLite may have rolled back already; this ROLLBACK then fails
        // without effect and the first error goes on.
        sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QStringList SqliteStore::columns(const QString& table) {
    SqliteStatement info(connection.get(), QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    info.bindText(1, table);
    QStringList names;
    while (info.step()) {
        names << info.text(0);
    }
    return names;
}

QString SqliteStore::rowKey(const TableSpec&) const {
    return QStringLiteral("rowid");
}

// A record's auto-number is read as its rowid and records are found by it, so the field must be the
// table's INTEGER PRIMARY KEY, SQLite's other name for the rowid: then it is the table's only key
// column and no index of its own backs the key (any other key, or a table without rowid, has one).
void SqliteStore::requireRowKey(const QString& table, const QString& field) {
    SqliteStatement keys(connection.get(),
                         QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0"));
    keys.bindText(1, table);
    QStringList keyColumns;
    while (keys.step()) {
        keyColumns << keys.text(0);
    }
    SqliteStatement keyIndexes(
        connection.get(), QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) WHERE origin = 'pk'"));
    keyIndexes.bindText(1, table);
    keyIndexes.step();
    // A field declared id INTEGER PRIMARY KEY gives one key column and 0 key indexes and passes;
    // id INT PRIMARY KEY gives the same column but 1 index and is refused.
    const bool isRowid = keyColumns.size() == 1 && keyColumns[0].compare(field, Qt::CaseInsensitive) == 0 &&
                         keyIndexes.integer(0) == 0;
    if (!isRowid) {
        throw DatabaseError(
            QStringLiteral("В таблице «%2» базы данных «%1» поле «%3» не является номером записи (INTEGER "
                           "PRIMARY KEY), а программа находит записи по этому номеру. %4")
                .arg(shownName(), table, field, repairAdvice()));
    }
}

qint64 SqliteStore::highestRecordNumber(const TableSpec& table) {
    SqliteStatement last(connection.get(),
                         QStringLiteral("SELECT max(rowid) FROM %1").arg(Sql::quoted(table.name)));
    last.step();
    qint64 highest = last.integer(0);
    // An auto-number's highest is kept apart, its record deleted or not.
    if (table.hasAutoNumber()) {
        SqliteStatement given(connection.get(),
                              QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        given.bindText(1, table.name);
        // sqlite_sequence has no row for the table until its first insert. If number 7 was given
        // and its record deleted, max(rowid) may be 6 while seq is 7, and the result is 7.
        if (given.step()) {
            highest = std::max(highest, given.integer(0));
        }
    }
    return highest;
}

// A table without an auto-number numbers a new record after its last one: only an auto-number's
// count is kept apart.
void SqliteStore::numberRecordsAfter(const TableSpec& table, qint64 highest) {
    if (!table.hasAutoNumber()) {
        return;
    }
    // max keeps the count from going down: with seq at 12, a highest of 9 changes nothing, while
    // 15 makes the next new record 16.
    SqliteStatement kept(connection.get(),
                         QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
    kept.bindText(1, table.name);
    kept.bindInteger(2, highest);
    kept.step();
    // Covers a table that has no row yet, where the UPDATE touched nothing. sqlite_sequence has no
    // unique key on name, so the INSERT checks for the row itself.
    SqliteStatement first(
        connection.get(),
        QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                       "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)"));
    first.bindText(1, table.name);
    first.bindInteger(2, highest);
    first.step();
}

bool SqliteStore::isView(const QString& table) {
    SqliteStatement kind(
        connection.get(),
        QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE AND type IN "
                       "('table', 'view')"));
    kind.bindText(1, table);
    return kind.step() && kind.text(0) == QStringLiteral("view");
}

// The value changes when another connection commits to the file and stays the same for this
// connection's own commits. It has meaning only compared with an earlier reading on the same
// connection.
qint64 SqliteStore::othersChangeCount() {
    SqliteStatement version(connection.get(), QStringLiteral("PRAGMA data_version"));
    version.step();
    return version.integer(0);
}

QString SqliteStore::repairAdvice() const {
    return damagedDatabaseAdvice();
}

void SqliteStore::createTables() {
    // SQLite rolls back CREATE TABLE like other changes, so a failure at a later table leaves none
    // of the earlier ones behind.
    transaction([&] {
        for (const TableSpec& table : Schema::tables()) {
            execute(Schema::createStatement(table));
        }
    });
}

void SqliteStore::backupTo(const QString& path) {
    const QString target = QDir::current().absoluteFilePath(path);
    const QString shown = QDir::toNativeSeparators(target);
    if (QFileInfo::exists(target)) {
        throw DatabaseError(QStringLiteral("Файл «%1» уже существует.").arg(shown));
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(target.toUtf8().constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> copy(raw);
    // Throws on every call, so the code after a call to it does not run. The copy is closed before
    // its file and journal are removed, and the reason is a QString because closing ends the life
    // of SQLite's own message text.
    const auto fail = [&](const QString& reason) {
        copy.reset();
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw DatabaseError(QStringLiteral("Не удаётся скопировать базу данных «%1» в «%2»: %3.")
                                .arg(QDir::toNativeSeparators(filePath), shown, reason));
    };
    if (opened != SQLITE_OK) {
        fail(raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("нет памяти"));
    }
    sqlite3_busy_timeout(copy.get(), busyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", connection.get(), "main");
    if (!backup) {
        fail(QString::fromUtf8(sqlite3_errmsg(copy.get())));
    }
    // One step over all pages holds the source's read lock throughout. A writer that holds the file
    // past the busy timeout makes the step report busy; it is retried for as long again.
    constexpr int retryMs = 50;
    int step = SQLITE_OK;
    // The step with -1 asks for all remaining pages. waited counts only the sleeps, 0, 50 and so
    // on to 5000, so a file that stays busy gets 101 tries before the last result is accepted.
    for (int waited = 0;; waited += retryMs) {
        step = sqlite3_backup_step(backup, -1);
        if ((step != SQLITE_BUSY && step != SQLITE_LOCKED) || waited >= busyTimeoutMs) {
            break;
        }
        sqlite3_sleep(retryMs);
    }
    // The backup is finished before fail can close the copy it writes to. The step's result is
    // tested first, since sqlite3_backup_finish does not report a busy step; a complete copy ends
    // with SQLITE_DONE, not SQLITE_OK.
    const int finished = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        fail(QString::fromUtf8(sqlite3_errstr(step)));
    }
    if (finished != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errstr(finished)));
    }
}
