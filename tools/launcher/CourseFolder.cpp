#include "CourseFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CourseFolder examineFolder(const QString& path) {
    if (path.isEmpty()) {
        return CourseFolder::Unnamed;
    }
    const QFileInfo folder(path);
    if (!folder.exists()) {
        return CourseFolder::Missing;
    }
    if (!folder.isDir()) {
        return CourseFolder::NotDirectory;
    }
    const QDir directory(path);
    if (directory.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        return CourseFolder::Empty;
    }
    QFile database(directory.filePath(QStringLiteral("base.mdb")));
    if (!database.exists()) {
        return CourseFolder::NoCourse;
    }
    if (!database.open(QIODevice::ReadOnly)) {
        return CourseFolder::Unreadable;
    }
    const QByteArray head = database.read(20);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return CourseFolder::Course;
    }
    // An Access file names its engine from offset 4 of its first page.
    const QByteArray engine = head.mid(4, 15);
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB") {
        return CourseFolder::OldCourse;
    }
    return CourseFolder::Unreadable;
}

QString absoluteFolder(const QString& typed) {
    QString path = typed.trimmed();
    if (path.isEmpty()) {
        return {};
    }
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    return QDir::cleanPath(QDir::home().absoluteFilePath(path));
}
