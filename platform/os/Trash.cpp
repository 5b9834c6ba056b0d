#include "platform/os/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace os {

namespace {
bool gone(const QString& path) {
    const QFileInfo file(path);
    return !file.exists() && !file.isSymLink();
}

// Whether QFile::moveToTrash can be trusted with the file. Qt 6.4 on a freedesktop.org desktop falls
// back to the user's home trash in the data home ($XDG_DATA_HOME, else ~/.local/share), and when that
// directory is missing it moves the file into files/ under the current directory instead, that is
// into the course's working directory. The data home is made as the XDG base directory rules ask of a
// program that writes there; where it cannot be, there is no trash.
bool trashAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        return false;
    }
    return QFileInfo(QDir(dataHome).filePath(QStringLiteral("Trash"))).isDir() ||
           QFileInfo(dataHome).isWritable();
#else
    return true;
#endif
}
} // namespace

bool moveToTrash(const QString& path) {
    if (trashAvailable()) {
        QFile file(path);
        if (file.moveToTrash()) {
            return gone(path);
        }
    }
    // No trash takes this file (none on this desktop, or none on its volume): it is deleted, as it
    // would be without a trash. A file that cannot be moved cannot be deleted either, and stays.
    QFile::remove(path);
    return gone(path);
}

} // namespace os
