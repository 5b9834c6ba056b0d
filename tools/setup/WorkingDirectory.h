#pragma once

#include <QString>

// Makes a new working directory for the program: base.mdb with the schema and an administrator
// account, the lection, usersfile and Skins directories with the skins, and with the demo a small
// course of lectures and questions. The directory appears whole or not at all.
struct SetupRequest {
    QString directory;
    QString adminLogin;
    QString adminPassword;
    bool demo = false;
};

// Throws Error when the directory cannot be made; nothing is left behind.
void createWorkingDirectory(const SetupRequest& request);
