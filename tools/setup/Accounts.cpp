/*
 * Writes administrator accounts and passwords into the users table through a cursor. Both entry
 * points check the credentials before they touch the table, fill one row and post it once, with
 * the password stored only as what PasswordVerifier makes of it.
 */
#include "tools/setup/Accounts.h"

#include "core/Error.h"
#include "data/PasswordVerifier.h"
#include "data/TableCursor.h"

namespace Accounts {

namespace {

const QString table = QStringLiteral("users");
const QString loginField = QStringLiteral("user");
const QString passwordField = QStringLiteral("pass");
const QString levelField = QStringLiteral("uroven");

// Leaves the new row unposted: the caller still has to set the password and post, so that login,
// level and password are written together.
void insertAdministrator(TableCursor& users, const QString& login) {
    users.insert();
    users.setFieldText(loginField, login);
    users.setFieldText(levelField, administratorLevel);
}

} // namespace

void requireCredentials(const QString& login, const QString& password) {
    if (login.isEmpty()) {
        throw Error(QStringLiteral("Не задано имя пользователя."));
    }
    if (password.isEmpty()) {
        throw Error(QStringLiteral("Не задан пароль."));
    }
}

void addAdministrator(Database& database, const QString& login, const QString& password) {
    requireCredentials(login, password);
    TableCursor users(database, table);
    insertAdministrator(users, login);
    users.setFieldText(passwordField, PasswordVerifier::make(password));
    users.post();
}

Change setPassword(Database& database, const QString& login, const QString& password) {
    requireCredentials(login, password);
    TableCursor users(database, table);
    const bool found = users.locate(loginField, login);
    // An existing row gets only a new password; a missing login becomes a new administrator row.
    // Both paths share the password and post below.
    if (found) {
        users.edit();
    } else {
        insertAdministrator(users, login);
    }
    users.setFieldText(passwordField, PasswordVerifier::make(password));
    users.post();
    return found ? Change::PasswordSet : Change::AdministratorAdded;
}

} // namespace Accounts
