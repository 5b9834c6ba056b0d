/*
 * Reads the style sheets compiled in as Qt resources under :/skins, where a skin's name is its
 * file name without the .qss ending.
 */
#include "tools/setup/BundledSkins.h"

#include "core/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QStringList bundledSkins() {
    QStringList names;
    QDirIterator skins(QStringLiteral(":/skins"), {QStringLiteral("*.qss")}, QDir::Files);
    while (skins.hasNext()) {
        names << QFileInfo(skins.next()).completeBaseName();
    }
    // QDirIterator promises no order, so this sort is what keeps the list stable.
    names.sort();
    return names;
}

QByteArray bundledSkin(const QString& name) {
    QFile source(QStringLiteral(":/skins/%1.qss").arg(name));
    if (!source.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Нет скина «%1» в программе установки.").arg(name));
    }
    return source.readAll();
}
