/*
 * Fills the backup script's template, a resource inside the program, with the shell-quoted path of
 * the setup tool.
 */
#include "course/BackupScript.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace BackupScript {

QString fileName() {
    return backupScriptName;
}

QByteArray text(const QString& setupTool) {
    QFile source(QStringLiteral(":/script/") + backupScriptName + QStringLiteral(".in"));
    if (!source.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Нет шаблона «%1» в программе.").arg(backupScriptName));
    }
    QString tool = setupTool;
    // A quote inside single quotes must close them, stand escaped and open them again: /opt/o'k
    // ends up in the script as '/opt/o'\''k'.
    tool.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    QString script = QString::fromUtf8(source.readAll());
    script.replace(QStringLiteral("@LARVENTA_SETUP@"), QStringLiteral("'%1'").arg(tool));
    return script.toUtf8();
}

QString setupToolBesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("larventa-setup"));
}

} // namespace BackupScript
