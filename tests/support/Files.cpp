/*
 * Reads files and folder listings back for tests; a missing file or folder gives an empty result,
 * not an error.
 */
#include "Files.h"

#include <QDir>
#include <QFile>

QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}
