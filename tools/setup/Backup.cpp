/*
 * Makes a dated copy of a working directory, and loads a server copy back into an empty database.
 * A backup gathers the database and the data folders in a temporary folder beside the finished
 * copies, then renames it, so a failure on the way leaves no folder that looks like a finished
 * backup. The database comes either from the local file or, through pg_dump, from the server.
 * Failures are thrown as Error.
 */
#include "tools/setup/Backup.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"
#include "data/ServerStores.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace {

constexpr int copiesPerSecond = 1000;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// exists() follows links and is false for a dangling one, so the link itself is asked about too;
// its name is just as occupied.
bool taken(const QString& path) {
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

void copyFile(const QFileInfo& source, const QString& target) {
    QFile file(source.filePath());
    if (!file.copy(target)) {
        // The program replaces a result file by renaming a new one over it, so a file listed a moment
        // ago may be gone; what is there now is copied.
        if (!source.exists()) {
            return;
        }
        throw Error(QStringLiteral("Не удаётся скопировать «%1» в «%2»: %3")
                        .arg(shown(source.filePath()), shown(target), file.errorString()));
    }
    // QFile::copy gives the new file its own time, so the source's modification time is put back;
    // setFileTime works only on an open file.
    QFile copy(target);
    if (copy.open(QIODevice::ReadOnly)) {
        copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    }
}

// Follows links, as a copy by hand would; a link back into a folder being copied is not followed
// again. `open` holds the folders being copied, outermost first.
void copyFolder(const QFileInfo& source, const QString& target, QStringList& open) {
    const QString canonical = source.canonicalFilePath();
    // Only the folders on the way down count. A link inside A that leads back to A is skipped,
    // while two links side by side to the same folder B are both copied, because B has left the
    // list when the second is reached.
    if (open.contains(canonical)) {
        return;
    }
    if (!QDir().mkdir(target)) {
        throw Error(QStringLiteral("Не удаётся создать каталог «%1».").arg(shown(target)));
    }
    open.append(canonical);
    const QFileInfoList entries =
        QDir(source.filePath())
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        // isDir and isFile look at a link's target. An entry that is neither, such as a dangling
        // link or a socket, is passed over.
        if (entry.isDir()) {
            copyFolder(entry, to, open);
        } else if (entry.isFile()) {
            copyFile(entry, to);
        }
    }
    open.removeLast();
}

// Renames the finished copy to the first free name of its second; a rename never replaces anything.
QString moveIntoPlace(QTemporaryDir& staging, const QDir& backups, const QDateTime& at) {
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int n = 1; n <= copiesPerSecond; ++n) {
        // The first copy of a second bears the bare stamp, the next ones end in _2, _3 and so on
        // up to _1000.
        const QString name = n == 1 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n);
        const QString candidate = backups.filePath(name);
        if (taken(candidate)) {
            continue;
        }
        if (QDir().rename(staging.path(), candidate)) {
            staging.setAutoRemove(false);
            return candidate;
        }
        // If the name has become taken since the check above, another backup got there first and
        // the next number is tried. If it is still free, the rename failed for another reason, and
        // further numbers would not help.
        if (!taken(candidate)) {
            throw Error(QStringLiteral("Не удаётся переименовать «%1» в «%2».")
                            .arg(shown(staging.path()), shown(candidate)));
        }
    }
    throw Error(QStringLiteral("В каталоге «%1» уже есть %2 копий за %3.")
                    .arg(shown(backups.path()))
                    .arg(copiesPerSecond)
                    .arg(stamp));
}

// Runs a PostgreSQL client program with its arguments as a list, never through a shell; the
// connection goes as --dbname and the password, if any, comes from libpq's own password file.
void runServerTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(program, arguments);
    if (!tool.waitForStarted()) {
        throw Error(
            QStringLiteral("Не удаётся запустить %1: установите пакет postgresql-client.").arg(program));
    }
    // A tool that reads its standard input meets the end at once instead of waiting for text
    // nobody will type.
    tool.closeWriteChannel();
    // -1 lifts the default limit of 30 seconds, which a large database could exceed. A crash is
    // tested apart from the exit code, which means nothing after one.
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        throw Error(QStringLiteral("%1 не смог выполнить работу:\n%2")
                        .arg(program, QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()));
    }
}

} // namespace

QString backupWorkingDirectory(const QString& directory, const QDateTime& at,
                               const QString& serverConnection) {
    if (directory.isEmpty()) {
        throw Error(QStringLiteral("Не задан рабочий каталог."));
    }
    const QDir root(QDir::cleanPath(QDir::current().absoluteFilePath(directory)));
    if (!root.exists()) {
        throw Error(QStringLiteral("Нет рабочего каталога «%1».").arg(shown(root.path())));
    }
    // The local database file wins when both files exist; the server is used only where that file
    // is absent.
    const bool onServer = !QFileInfo(root.filePath(databaseFileName)).exists() &&
                          QFileInfo(root.filePath(serverFileName)).isFile();
    // A connection given by the caller goes before the one in the working directory's file, which
    // is then not read.
    const QString connection = !onServer ? QString()
                               : serverConnection.isEmpty()
                                   ? ServerStores::readConnectionFile(root.filePath(serverFileName))
                                   : serverConnection;
    std::optional<Database> database;
    if (!onServer) {
        database.emplace(root.filePath(databaseFileName));
    }
    const QDir backups(root.filePath(backupsFolderName));
    if (!QDir().mkpath(backups.path())) {
        throw Error(QStringLiteral("Не удаётся создать каталог «%1».").arg(shown(backups.path())));
    }
    // Lying inside the backups folder keeps the final rename within one file system. Until that
    // rename, an exception makes the destructor delete the partial copy.
    QTemporaryDir staging(backups.filePath(QStringLiteral(".unfinished-XXXXXX")));
    if (!staging.isValid()) {
        throw Error(QStringLiteral("Не удаётся создать временный каталог в «%1»: %2")
                        .arg(shown(backups.path()), staging.errorString()));
    }
    const QDir copy(staging.path());
    if (onServer) {
        runServerTool(QStringLiteral("pg_dump"),
                      {QStringLiteral("--format=custom"),
                       QStringLiteral("--file=") + copy.filePath(serverDumpFileName),
                       QStringLiteral("--dbname=") + connection});
    } else {
        database->backupTo(copy.filePath(databaseFileName));
    }
    for (const QString& folder : dataFolderNames) {
        const QFileInfo source(root.filePath(folder));
        if (source.isDir()) {
            QStringList open;
            copyFolder(source, copy.filePath(folder), open);
        }
    }
    // QTemporaryDir creates its folder for the owner alone; the finished copy gets the same
    // permissions as the working directory.
    QFile::setPermissions(copy.path(), QFile::permissions(root.path()));
    return moveIntoPlace(staging, backups, at);
}

void restoreServerBackup(const QString& backupFolder, const QString& connection) {
    const QString dump = QDir(backupFolder).filePath(serverDumpFileName);
    if (!QFileInfo(dump).isFile()) {
        throw Error(QStringLiteral("В каталоге «%1» нет копии базы с сервера (%2).")
                        .arg(shown(backupFolder), serverDumpFileName));
    }
    {
        // This connection serves only the check for emptiness. The block closes it before
        // pg_restore opens its own.
        const std::unique_ptr<Database> target = Database::emptyOnServer(connection);
        // pg_class lists views, sequences and indexes as well as tables, so a single view is
        // enough to refuse. The escaped underscore is taken literally: schema pg_toast is left
        // out, but a schema named pgdata is counted.
        Statement tables = target->prepare(QStringLiteral(
            "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
            "c.relnamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"));
        if (tables.step() && tables.integer(0) > 0) {
            throw Error(
                QStringLiteral("База данных «%1» не пуста: копию можно восстановить только в пустую базу "
                               "(создайте её командой createdb).")
                    .arg(target->shownName()));
        }
    }
    // The whole restore is one transaction that stops at the first error, so a failed attempt
    // leaves the database empty and it can be tried again.
    runServerTool(QStringLiteral("pg_restore"),
                  {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                   QStringLiteral("--dbname=") + connection, dump});
}
