#include "Sql.h"

#include "Errors.h"

#include <QDir>
#include <sqlite3.h>

namespace Sql {
QString quoted(const QString& identifier) {
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString failureMessage(sqlite3* connection, int resultCode, const QString& path) {
    const char* name = connection && path.isEmpty() ? sqlite3_db_filename(connection, "main") : nullptr;
    const QString file = QDir::toNativeSeparators(name ? QString::fromUtf8(name) : path);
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
        return QStringLiteral("Ошибка базы данных «%1»: %2")
            .arg(file,
                 QString::fromUtf8(connection ? sqlite3_errmsg(connection) : sqlite3_errstr(resultCode)));
    }
}
} // namespace Sql

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

static DatabaseError sqliteError(sqlite3* connection) {
    return DatabaseError(Sql::failureMessage(connection, sqlite3_extended_errcode(connection)));
}

Statement::Statement(sqlite3* db, const QString& sql)
    : connection(db) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) {
        throw sqliteError(connection);
    }
    handle.reset(raw);
}

void Statement::bind(int position, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(handle.get(), position);
    } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        bindInteger(position, value.toLongLong());
    } else {
        bindText(position, value.toString());
    }
}

void Statement::bindInteger(int position, qint64 value) {
    sqlite3_bind_int64(handle.get(), position, value);
}

void Statement::bindText(int position, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(handle.get(), position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool Statement::step() {
    const int result = sqlite3_step(handle.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    const DatabaseError error = sqliteError(connection);
    sqlite3_reset(handle.get());
    throw error;
}

void Statement::reset() {
    sqlite3_reset(handle.get());
    sqlite3_clear_bindings(handle.get());
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(handle.get(), column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(handle.get(), column);
}

QString Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle.get(), column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(handle.get(), column));
}

QVariant Statement::value(int column) const {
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
