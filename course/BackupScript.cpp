#include "course/BackupScript.h"

#include "core/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace BackupScript {

QString fileName() {
    return QStringLiteral("backup_creator.bat");
}

QByteArray text(const QString& setupTool) {
    QFile source(QStringLiteral(":/script/backup_creator.bat.in"));
    if (!source.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Нет шаблона «backup_creator.bat» в программе."));
    }
    QString tool = setupTool;
    tool.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    QString script = QString::fromUtf8(source.readAll());
    script.replace(QStringLiteral("@LARVENTA_SETUP@"), QStringLiteral("'%1'").arg(tool));
    return script.toUtf8();
}

QString setupToolBesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("larventa-setup"));
}

} // namespace BackupScript
