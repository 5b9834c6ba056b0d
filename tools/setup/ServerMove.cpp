/*
 * Copies a directory's tables to a server in one transaction and then switches the directory over
 * to it. The order matters: tables, rows and roles are committed first, base.conn is written next,
 * and base.mdb is renamed last, so the local data keeps its name until the server holds
 * everything. moveToServer has copyTable carry the rows table by table, and turns the logins it
 * gathers on the way into notes.
 */
#include "tools/setup/ServerMove.h"

#include "core/Error.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Copies every row in stored order, each keeping its number; returns the highest number given out.
qint64 copyTable(Database& source, Database& target, const TableSpec& table) {
    // The three lists grow in step, so a column added to one must be added to the others. Fields a
    // and b give (a, b) and (?, ?).
    QStringList sourceColumns;
    QStringList targetColumns;
    QStringList marks;
    const bool hiddenKey = !table.hasAutoNumber();
    // Without an auto-number field the row's number is in none of the fields, so it travels as an
    // extra rowid column.
    if (hiddenKey) {
        sourceColumns << QStringLiteral("rowid");
        targetColumns << Sql::quoted(QStringLiteral("rowid"));
        marks << QStringLiteral("?");
    }
    for (const FieldSpec& field : table.fields) {
        sourceColumns << Sql::quoted(field.name);
        targetColumns << Sql::quoted(field.name);
        marks << QStringLiteral("?");
    }
    // The leading rowid makes result column 0 the number for either kind of table; the columns to
    // copy begin at 1. With a hidden key and one field, a row reads rowid, rowid, field.
    Statement read =
        source.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                           .arg(sourceColumns.join(QStringLiteral(", ")), Sql::quoted(table.name)));
    Statement write =
        target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(Sql::quoted(table.name), targetColumns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", "))));
    qint64 highest = 0;
    while (read.step()) {
        highest = std::max(highest, read.integer(0));
        // One prepared statement serves all rows, so it is reset before it is bound again.
        write.reset();
        for (int column = 0; column < int(sourceColumns.size()); ++column) {
            // Parameters count from 1 and result columns from 0, but the leading rowid shifts the
            // latter by one, so both are column + 1.
            write.bind(column + 1, read.value(column + 1));
        }
        write.step();
    }
    // A number given out once is never given again, even when its row is gone.
    return std::max(highest, source.highestRecordNumber(table));
}

} // namespace

QStringList moveToServer(const QString& directory, const QString& connection, const QString& labHost) {
    const QDir root(QDir::current().absoluteFilePath(directory));
    const QString file = root.filePath(databaseFileName);
    const QString server = root.filePath(serverFileName);
    const QString moved = file + QStringLiteral(".moved");
    if (!QFileInfo(file).isFile()) {
        throw Error(
            QStringLiteral("В каталоге «%1» нет файла base.mdb, переносить нечего.").arg(shown(root.path())));
    }
    // Checked before the server is contacted: either file is the trace of an earlier move.
    for (const QString& existing : {server, moved}) {
        if (QFileInfo::exists(existing)) {
            throw Error(
                QStringLiteral("В каталоге «%1» уже есть «%2»: этот каталог уже переносили на сервер.")
                    .arg(shown(root.path()), QFileInfo(existing).fileName()));
        }
    }
    Database source(file);
    std::unique_ptr<Database> target = Database::emptyOnServer(connection);
    QStringList logins;
    target->transaction([&] {
        target->createTables();
        for (const TableSpec& table : Schema::tables()) {
            // The results window's scratch rows are made anew from the result files, one set per client.
            if (table.name == QLatin1String("vremen")) {
                continue;
            }
            const qint64 highest = copyTable(source, *target, table);
            // Zero means an empty table that gave out no number, so its numbering on the server
            // needs no change.
            if (highest > 0) {
                target->numberRecordsAfter(table, highest);
            }
        }
        // After the rows: the rights make a skins mark that is neither '' nor '1' empty before they
        // allow only those.
        target->accounts()->createRoles();
        // Just the names are gathered. No server role is made for them here, which is why each one
        // ends as a note asking for passwd.
        Statement accounts = source.prepare(QStringLiteral("SELECT \"user\" FROM users ORDER BY rowid"));
        while (accounts.step()) {
            logins << accounts.text(0);
        }
    });
    QFile conn(server);
    const QByteArray line = (target->accounts()->labConnection(labHost) + QLatin1Char('\n')).toUtf8();
    // write may only fill QFile's buffer, so flush is part of the test: a full disk can show
    // itself there first.
    if (!conn.open(QIODevice::WriteOnly | QIODevice::NewOnly) || conn.write(line) != line.size() ||
        !conn.flush()) {
        conn.remove();
        // The transaction is committed by now, so the message gives the user the line to write by
        // hand.
        throw Error(
            QStringLiteral("Таблицы перенесены на сервер, но не удаётся записать «%1»: %2. Запишите в него "
                           "строку\n%3")
                .arg(shown(server), conn.errorString(), target->accounts()->labConnection(labHost)));
    }
    conn.close();
    if (!QFile::rename(file, moved)) {
        throw Error(
            QStringLiteral("Таблицы перенесены на сервер, но не удаётся переименовать «%1» в «%2»; пока "
                           "он на месте, программа работает с ним. Переименуйте его сами.")
                .arg(shown(file), shown(moved)));
    }
    QStringList notes;
    notes << QStringLiteral(
                 "Компьютеры класса подключаются к серверу как роль «%1»: задайте ей пароль (ALTER ROLE) "
                 "и запишите его в ~/.pgpass на каждом из них.")
                 .arg(target->accounts()->labRole());
    for (const QString& login : logins) {
        notes << QStringLiteral("У учётной записи «%1» пока нет роли на сервере: задайте пароль командой "
                                "larventa-setup passwd.")
                     .arg(login);
    }
    return notes;
}
