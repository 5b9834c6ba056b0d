/*
 * Classifies a path for the launcher and turns typed text into an absolute path. The
 * classification goes from the cheapest question to the most costly one: is there a path, is it a
 * directory, is it empty, does it have the database file, and what format do that file's first
 * bytes show. Each test relies on the ones before it having passed.
 */
#include "tools/launcher/CourseFolder.h"

#include "core/DatabaseFormat.h"
#include "core/WorkingDirectoryLayout.h"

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
    // Hidden and system entries count as content, so a directory holding only a dot file is
    // NoCourse, not Empty.
    if (directory.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        return CourseFolder::Empty;
    }
    QFile database(directory.filePath(databaseFileName));
    if (!database.exists()) {
        return CourseFolder::NoCourse;
    }
    if (!database.open(QIODevice::ReadOnly)) {
        return CourseFolder::Unreadable;
    }
    switch (databaseFormatOf(database.read(20))) {
    case DatabaseFormat::SQLite:
        return CourseFolder::Course;
    case DatabaseFormat::Access:
        return CourseFolder::OldCourse;
    case DatabaseFormat::Other:
        break;
    }
    return CourseFolder::Unreadable;
}

QString absoluteFolder(const QString& typed) {
    QString path = typed.trimmed();
    if (path.isEmpty()) {
        return {};
    }
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) {
        // "~/a" becomes the home path plus "/a"; "~bob" does not match and is taken as a relative
        // name under home.
        path = QDir::homePath() + path.mid(1);
    }
    return QDir::cleanPath(QDir::home().absoluteFilePath(path));
}
