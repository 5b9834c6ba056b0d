#pragma once

#include <QByteArray>
#include <QString>

// The command "Создать копию" starts: backup_creator.bat in the working directory, a shell script
// that runs the setup tool's backup command on the directory it lies in. The setup tool writes it, and
// the program runs it only as the tool writes it, so that whoever may write the course folder cannot
// have a command of their own run under the teacher's account.
namespace BackupScript {

QString fileName();

// The script as the setup tool at setupTool (an absolute path) writes it, byte for byte. The tool is
// named single-quoted for the shell, so that blanks, quotes and Cyrillic in its path survive.
QByteArray text(const QString& setupTool);

// The setup tool that comes with the program: the one beside it.
QString setupToolBesideProgram();

} // namespace BackupScript
