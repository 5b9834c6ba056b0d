#include "tools/setup/Backup.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int copiesPerSecond = 1000;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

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
    QFile copy(target);
    if (copy.open(QIODevice::ReadOnly)) {
        copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    }
}

// Follows links, as a copy by hand would; a link back into a folder being copied is not followed
// again. `open` holds the folders being copied, outermost first.
void copyFolder(const QFileInfo& source, const QString& target, QStringList& open) {
    const QString canonical = source.canonicalFilePath();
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
        const QString name = n == 1 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n);
        const QString candidate = backups.filePath(name);
        if (taken(candidate)) {
            continue;
        }
        if (QDir().rename(staging.path(), candidate)) {
            staging.setAutoRemove(false);
            return candidate;
        }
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

} // namespace

QString backupWorkingDirectory(const QString& directory, const QDateTime& at) {
    if (directory.isEmpty()) {
        throw Error(QStringLiteral("Не задан рабочий каталог."));
    }
    const QDir root(QDir::cleanPath(QDir::current().absoluteFilePath(directory)));
    if (!root.exists()) {
        throw Error(QStringLiteral("Нет рабочего каталога «%1».").arg(shown(root.path())));
    }
    const Database database(root.filePath(databaseFileName));
    const QDir backups(root.filePath(backupsFolderName));
    if (!QDir().mkpath(backups.path())) {
        throw Error(QStringLiteral("Не удаётся создать каталог «%1».").arg(shown(backups.path())));
    }
    QTemporaryDir staging(backups.filePath(QStringLiteral(".unfinished-XXXXXX")));
    if (!staging.isValid()) {
        throw Error(QStringLiteral("Не удаётся создать временный каталог в «%1»: %2")
                        .arg(shown(backups.path()), staging.errorString()));
    }
    const QDir copy(staging.path());
    database.backupTo(copy.filePath(databaseFileName));
    for (const QString& folder : dataFolderNames) {
        const QFileInfo source(root.filePath(folder));
        if (source.isDir()) {
            QStringList open;
            copyFolder(source, copy.filePath(folder), open);
        }
    }
    QFile::setPermissions(copy.path(), QFile::permissions(root.path()));
    return moveIntoPlace(staging, backups, at);
}
