#pragma once

#include <QString>

class Database;

// The teacher accounts of table users as the setup tool keeps them: the first administrator of a new
// working directory, and a new password for an account that nobody can log in to any more.
namespace Accounts {
inline const QString administratorLevel = QStringLiteral("Администратор");

// Throws Error when the login or the password is empty.
void requireCredentials(const QString& login, const QString& password);

// Adds an account of level "Администратор"; the password is stored as an Argon2id verifier.
void addAdministrator(Database& database, const QString& login, const QString& password);

enum class Change { PasswordSet, AdministratorAdded };
// Gives the first account whose login is exactly this one (letter case counts, as at login) the new
// password and keeps its level. Where no account has the login, adds it as an administrator, so that
// deleting the last administrator never locks a course away for good.
Change setPassword(Database& database, const QString& login, const QString& password);
} // namespace Accounts
