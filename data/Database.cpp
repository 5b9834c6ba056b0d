#include "Database.h"

#include "Errors.h"
#include "Schema.h"
#include "core/DatabaseFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 5000;

DatabaseFormat formatOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DatabaseError(Sql::failureMessage(nullptr, SQLITE_CANTOPEN, path));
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
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString damagedDatabaseAdvice() {
    return QStringLiteral("Эту базу сделала не программа или она повреждена: положите на её место копию, "
                          "сделанную командой «Создать копию», или создайте рабочий каталог заново командой "
                          "larventa-setup create.");
}

void Database::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Database::Database(const QString& path)
    : filePath(QDir::current().absoluteFilePath(path)) {
    const QString shown = QDir::toNativeSeparators(filePath);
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
    openConnection(SQLITE_OPEN_READWRITE);
    // Reading the schema here makes a damaged, locked or unreadable file fail at opening, with its own
    // message, rather than at the first table a window opens.
    execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    // A rollback journal keeps the database in one file, so a plain copy between writes is consistent.
    // The mode can only change once the statement that read it is done.
    QString journalMode;
    {
        Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
        if (mode.step()) {
            journalMode = mode.text(0);
        }
    }
    if (journalMode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

Database::Database(const QString& path, Opened)
    : filePath(QDir::current().absoluteFilePath(path)) {}

std::unique_ptr<Database> Database::create(const QString& path) {
    std::unique_ptr<Database> database(new Database(path, Opened{}));
    if (QFileInfo::exists(database->filePath)) {
        throw DatabaseError(
            QStringLiteral("Файл «%1» уже существует.").arg(QDir::toNativeSeparators(database->filePath)));
    }
    database->openConnection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    database->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    Schema::create(*database);
    return database;
}

void Database::openConnection(int flags) {
    sqlite3* raw = nullptr;
    const QByteArray utf8 = filePath.toUtf8();
    const int result = sqlite3_open_v2(utf8.constData(), &raw, flags, nullptr);
    connection.reset(raw);
    if (result != SQLITE_OK) {
        throw DatabaseError(
            Sql::failureMessage(raw, raw ? sqlite3_extended_errcode(raw) : SQLITE_NOMEM, filePath));
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
}

void Database::execute(const QString& sql) {
    Statement statement = prepare(sql);
    while (statement.step()) {
    }
}

int Database::changes() const {
    return sqlite3_changes(connection.get());
}

qint64 Database::othersChangeCount() const {
    Statement version = prepare(QStringLiteral("PRAGMA data_version"));
    version.step();
    return version.integer(0);
}

qint64 Database::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(connection.get());
}

void Database::transaction(const std::function<void()>& work) {
    if (sqlite3_get_autocommit(connection.get()) == 0) {
        // Inside an open transaction (a window writing many records at once, each Post with its own
        // transaction) the work becomes a savepoint: it commits with the outer one, and a failure
        // still undoes exactly this work.
        execute(QStringLiteral("SAVEPOINT nested"));
        try {
            work();
            execute(QStringLiteral("RELEASE nested"));
        } catch (...) {
            sqlite3_exec(connection.get(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QStringList Database::columns(const QString& table) const {
    Statement info = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    info.bindText(1, table);
    QStringList names;
    while (info.step()) {
        names << info.text(0);
    }
    return names;
}

void Database::requireFields(const QString& table, const QStringList& fields) const {
    const QStringList present = columns(table);
    const QString shown = QDir::toNativeSeparators(filePath);
    if (present.isEmpty()) {
        throw DatabaseError(QStringLiteral("В базе данных «%1» нет таблицы «%2». %3")
                                .arg(shown, table, damagedDatabaseAdvice()));
    }
    for (const QString& field : fields) {
        if (!present.contains(field, Qt::CaseInsensitive)) {
            throw DatabaseError(QStringLiteral("В таблице «%2» базы данных «%1» нет поля «%3». %4")
                                    .arg(shown, table, field, damagedDatabaseAdvice()));
        }
    }
}

// A record's auto-number is read as its rowid and records are found by it, so the field must be the
// table's INTEGER PRIMARY KEY: then it is the table's only key column and no index of its own backs the
// key (any other key, or a table without rowid, has one).
void Database::requireRowidKey(const QString& table, const QString& field) const {
    Statement keys = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0"));
    keys.bindText(1, table);
    QStringList keyColumns;
    while (keys.step()) {
        keyColumns << keys.text(0);
    }
    Statement keyIndexes =
        prepare(QStringLiteral("SELECT count(*) FROM pragma_index_list(?1) WHERE origin = 'pk'"));
    keyIndexes.bindText(1, table);
    keyIndexes.step();
    const bool isRowid = keyColumns.size() == 1 && keyColumns[0].compare(field, Qt::CaseInsensitive) == 0 &&
                         keyIndexes.integer(0) == 0;
    if (!isRowid) {
        throw DatabaseError(
            QStringLiteral("В таблице «%2» базы данных «%1» поле «%3» не является номером записи (INTEGER "
                           "PRIMARY KEY), а программа находит записи по этому номеру. %4")
                .arg(QDir::toNativeSeparators(filePath), table, field, damagedDatabaseAdvice()));
    }
}

void Database::backupTo(const QString& path) const {
    const QString target = QDir::current().absoluteFilePath(path);
    const QString shown = QDir::toNativeSeparators(target);
    if (QFileInfo::exists(target)) {
        throw DatabaseError(QStringLiteral("Файл «%1» уже существует.").arg(shown));
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(target.toUtf8().constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> copy(raw);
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
    for (int waited = 0;; waited += retryMs) {
        step = sqlite3_backup_step(backup, -1);
        if ((step != SQLITE_BUSY && step != SQLITE_LOCKED) || waited >= busyTimeoutMs) {
            break;
        }
        sqlite3_sleep(retryMs);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        fail(QString::fromUtf8(sqlite3_errstr(step)));
    }
    if (finished != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errstr(finished)));
    }
}
