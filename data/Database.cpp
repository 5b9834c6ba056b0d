#include "Database.h"

#include "Errors.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 5000;

enum class FileKind { SQLite, Jet, Other };

FileKind fileKind(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DatabaseError(QStringLiteral("Не удаётся открыть файл базы данных «%1»: %2.")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return FileKind::SQLite;
    }
    // Access files start with a page header and name their engine from offset 4.
    const QByteArray engine = head.mid(4, 15);
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB") {
        return FileKind::Jet;
    }
    return FileKind::Other;
}

} // namespace

void Database::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Database::Database(const QString& path)
    : filePath(QDir::current().absoluteFilePath(path)) {
    const QString shown = QDir::toNativeSeparators(filePath);
    if (!QFileInfo(filePath).isFile()) {
        throw DatabaseError(QStringLiteral("Не найден файл базы данных «%1».").arg(shown));
    }
    switch (fileKind(filePath)) {
    case FileKind::SQLite:
        break;
    case FileKind::Jet:
        throw DatabaseError(QStringLiteral("Файл «%1» — база данных Microsoft Access (Jet). "
                                           "Преобразуйте её один раз командой "
                                           "«larventa-setup import <файл.mdb> <рабочий каталог>».")
                                .arg(shown));
    case FileKind::Other:
        throw DatabaseError(QStringLiteral("Файл «%1» не является базой данных программы.").arg(shown));
    }
    openConnection(SQLITE_OPEN_READWRITE);
    // A rollback journal keeps the database in one file, so a plain copy between writes is consistent.
    Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
    if (mode.step() && mode.text(0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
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
        const QString reason = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("нет памяти");
        throw DatabaseError(QStringLiteral("Не удаётся открыть базу данных «%1»: %2.")
                                .arg(QDir::toNativeSeparators(filePath), reason));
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
        throw DatabaseError(QStringLiteral("В базе данных «%1» нет таблицы «%2».").arg(shown, table));
    }
    for (const QString& field : fields) {
        if (!present.contains(field, Qt::CaseInsensitive)) {
            throw DatabaseError(
                QStringLiteral("В таблице «%2» базы данных «%1» нет поля «%3».").arg(shown, table, field));
        }
    }
}
