#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// How the import's messages and notes name paths and lists of names.
inline QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

inline QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names) {
        quoted << QStringLiteral("«%1»").arg(name);
    }
    return quoted.join(QStringLiteral(", "));
}
