#pragma once

#include <QString>

class QDir;

// The command the program starts for "Создать копию": a shell script that runs this tool's backup
// command on the directory it lies in. Throws Error when it cannot be written.
void writeBackupScript(const QDir& directory);
// The user's manual the program's "Руководство пользователя" opens. Throws Error when it cannot be
// written.
void writeManual(const QDir& directory);

// Makes a new working directory for the program: base.mdb with the schema and an administrator
// account, the lection, usersfile and Skins directories with the skins, the backup command, the user's
// manual rukovodstvo.mht, and with the demo a small course of lectures and questions. The directory appears
// whole or not at all.
struct SetupRequest {
    QString directory;
    QString adminLogin;
    QString adminPassword;
    bool demo = false;
    // A PostgreSQL connection text (see base.conn): the tables and the course's roles are made on that
    // server's empty database, and the directory gets base.conn naming it for the lab role.
    QString serverConnection;
    // The name the lab's PCs reach the server by, for base.conn; empty keeps serverConnection's host.
    QString labHost;
};

// Throws Error when the directory cannot be made; nothing is left behind.
void createWorkingDirectory(const SetupRequest& request);
