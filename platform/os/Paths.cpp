/*
 * Builds paths from the current directory, which is read anew at each call.
 */
#include "platform/os/Paths.h"

#include <QDir>

namespace os {

QString currentDirectory() {
    QString directory = QDir::toNativeSeparators(QDir::currentPath());
    // The size check keeps the root "/" from becoming empty.
    while (directory.size() > 1 && directory.endsWith(QDir::separator())) {
        directory.chop(1);
    }
    return directory;
}

QString workPath(const QString& fixedPart, const QString& name) {
    QString part = fixedPart;
    part.replace(QLatin1Char('\\'), QDir::separator());
    part.replace(QLatin1Char('/'), QDir::separator());
    QString base = currentDirectory();
    // From the root, "/" and "/lection/" give "/lection/", not "//lection/".
    if (base.endsWith(QDir::separator()) && part.startsWith(QDir::separator())) {
        base.chop(1);
    }
    return base + part + name;
}

} // namespace os
