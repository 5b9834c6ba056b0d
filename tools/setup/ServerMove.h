#pragma once

#include <QString>
#include <QStringList>

// Moves a working directory's tables from base.mdb to an empty database on a PostgreSQL server: the
// tables and the course's roles are made there and every row is copied with its number, in one
// transaction; then base.conn names the server for the lab role (by labHost when given) and base.mdb becomes
// base.mdb.moved. Returns notes for the user on what is left to do. Throws Error with nothing changed on
// failure.
QStringList moveToServer(const QString& directory, const QString& connection, const QString& labHost);
