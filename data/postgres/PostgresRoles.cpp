// The course's roles on the server and what each may do: the lab role, the teachers' group with its
// administrators, one role per teacher, and the roles that own the functions through which the server
// takes the writes it does not grant outright.
//
// Every function the course's roles call to do more than their grants allow is SECURITY DEFINER and
// owned by a role of the course that cannot log in, is granted to nobody and owns nothing but its
// functions, holding only the rights those functions need: <db>_accounts makes and changes the
// teachers' roles, <db>_marks moves the skins mark. A function sets its search_path to pg_catalog,
// names the course's tables with their schema, quotes every name it puts into a command and checks
// its caller itself (session_user: inside the function current_user is its owner).
//
// PostgreSQL 15 cannot confine a role that makes roles: CREATEROLE there reaches every role but the
// superusers, pg_execute_server_program included. So <db>_accounts has it, but nothing ever runs as it
// except the two account functions, and they make or change only roles named <db>/<16 hex digits>
// that are members of <db>_teachers, with a SCRAM verifier as the password, and grant nothing but
// <db>_teachers and <db>_admins.
#include "data/postgres/PostgresStore.h"

#include "data/Errors.h"
#include "data/Sql.h"

#include <QCryptographicHash>
#include <QFile>
#include <libpq-fe.h>

namespace {

// A teacher's role is the database's name, a slash and the first hex digits of a hash of both and the
// login, so that the server's list of roles names no login and two courses never share a role.
constexpr int teacherHashDigits = 16;
// The longest name a course's role gets beside the database's name: the teacher's slash and digits.
constexpr int longestRoleSuffix = 1 + teacherHashDigits;
constexpr int roleNameLimit = 63;

// PostgresRights.sql, built into the library.
QString rightsScript() {
    QFile script(QStringLiteral(":/postgres/PostgresRights.sql"));
    if (!script.open(QIODevice::ReadOnly)) {
        throw DatabaseError(QStringLiteral("В библиотеке программы для работы с сервером PostgreSQL нет "
                                           "описания прав ролей курса. Установите программу заново."));
    }
    return QString::fromUtf8(script.readAll());
}

} // namespace

QString PostgresStore::databaseName() const {
    return QString::fromUtf8(PQdb(connection.get()));
}

QString PostgresStore::labRole() const {
    return databaseName() + QStringLiteral("_lab");
}

QString PostgresStore::teachersRole() const {
    return databaseName() + QStringLiteral("_teachers");
}

QString PostgresStore::adminsRole() const {
    return databaseName() + QStringLiteral("_admins");
}

QString PostgresStore::accountsRole() const {
    return databaseName() + QStringLiteral("_accounts");
}

QString PostgresStore::marksRole() const {
    return databaseName() + QStringLiteral("_marks");
}

QString PostgresStore::teacherRole(const QString& login) const {
    const QString course = databaseName();
    const QByteArray hash =
        QCryptographicHash::hash((course + QLatin1Char('/') + login).toUtf8(), QCryptographicHash::Sha256);
    return course + QLatin1Char('/') + QString::fromLatin1(hash.toHex().left(teacherHashDigits));
}

void PostgresStore::requireShortDatabaseName() const {
    const qsizetype bytes = databaseName().toUtf8().size();
    if (bytes + longestRoleSuffix > roleNameLimit) {
        throw DatabaseError(
            QStringLiteral(
                "Имя базы данных «%1» слишком длинное: в нём %2 байт, а можно не больше %3. Из него "
                "делаются имена ролей курса на сервере, а PostgreSQL обрезает имя роли до %4 "
                "байт, и роли разных назначений получили бы одно имя. Создайте базу данных с "
                "именем покороче (createdb) и укажите её в строке соединения.")
                .arg(databaseName())
                .arg(bytes)
                .arg(roleNameLimit - longestRoleSuffix)
                .arg(roleNameLimit));
    }
}

void PostgresStore::requireCurrentRoles() {
    const std::unique_ptr<StoreStatement> made =
        prepare(QStringLiteral("SELECT to_regprocedure('larventa_mark_skin(text, bigint)') IS NOT NULL AND "
                               "to_regprocedure('larventa_set_account(text, text, boolean)') IS NOT NULL"));
    if (made->step() && made->text(0) == QLatin1String("t")) {
        return;
    }
    throw DatabaseError(
        QStringLiteral("Роли и права базы данных «%1» сделала прежняя версия программы, и с ними "
                       "преподаватель курса мог бы распоряжаться всем сервером. Обновите их: администратор "
                       "сервера запускает\nlarventa-setup update-postgres \"<строка соединения с ролью "
                       "postgres>\"\nи затем программу снова.")
            .arg(shownName()));
}

bool PostgresStore::roleExists(const QString& role) {
    const std::unique_ptr<StoreStatement> found =
        prepare(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?1"));
    found->bindText(1, role);
    return found->step();
}

bool PostgresStore::isTeacher(const QString& role) {
    const std::unique_ptr<StoreStatement> member = prepare(QStringLiteral(
        "SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = "
        "m.member WHERE g.rolname = ?2 AND r.rolname = ?1"));
    member->bindText(1, role);
    member->bindText(2, teachersRole());
    return member->step();
}

// Utility statements take no parameters: role names go in as quoted identifiers.
void PostgresStore::createRoles() {
    requireShortDatabaseName();
    transaction([&] {
        const auto made = [&](const QString& role, const char* attributes) {
            if (!roleExists(role)) {
                execute(
                    QStringLiteral("CREATE ROLE %1 %2").arg(Sql::quoted(role), QLatin1String(attributes)));
            }
        };
        made(labRole(), "LOGIN");
        made(teachersRole(), "NOLOGIN");
        made(adminsRole(), "NOLOGIN");
        made(accountsRole(), "NOLOGIN");
        made(marksRole(), "NOLOGIN");
        const std::unique_ptr<StoreStatement> current = prepare(QStringLiteral("SELECT current_schema()"));
        current->step();
        const QString schema = Sql::quoted(current->text(0));
        // Named with their schema: this session's own scratch vremen would otherwise stand for the course's.
        QStringList every;
        for (const TableSpec& table : Schema::tables()) {
            every << schema + QLatin1Char('.') + Sql::quoted(table.name);
        }
        QString script = rightsScript();
        script.replace(QStringLiteral("{every}"), every.join(QStringLiteral(", ")))
            .replace(QStringLiteral("{schema}"), schema)
            .replace(QStringLiteral("{database}"), Sql::quoted(databaseName()))
            .replace(QStringLiteral("{lab}"), Sql::quoted(labRole()))
            .replace(QStringLiteral("{teachers}"), Sql::quoted(teachersRole()))
            .replace(QStringLiteral("{admins}"), Sql::quoted(adminsRole()))
            .replace(QStringLiteral("{accounts}"), Sql::quoted(accountsRole()))
            .replace(QStringLiteral("{marks}"), Sql::quoted(marksRole()))
            .replace(QStringLiteral("{digits}"), QString::number(teacherHashDigits));
        const QByteArray utf8 = script.toUtf8();
        command(utf8.constData());
        bringTeacherRolesUpToDate();
    });
}

// Earlier versions named a teacher's role <db>/<login> and gave administrators CREATEROLE. Each account's
// role gets its present name (a rename keeps its SCRAM password) and its level as membership of
// <db>_admins; no teacher keeps CREATEROLE.
void PostgresStore::bringTeacherRolesUpToDate() {
    const std::unique_ptr<StoreStatement> accounts =
        prepare(QStringLiteral("SELECT \"user\", uroven FROM users ORDER BY id"));
    std::vector<std::pair<QString, bool>> logins;
    while (accounts->step()) {
        logins.emplace_back(accounts->text(0), accounts->text(1) == QStringLiteral("Администратор"));
    }
    for (const auto& [login, administrator] : logins) {
        const QString role = teacherRole(login);
        const QString earlier = databaseName() + QLatin1Char('/') + login;
        if (!roleExists(role) && earlier.toUtf8().size() <= roleNameLimit && roleExists(earlier) &&
            isTeacher(earlier)) {
            execute(
                QStringLiteral("ALTER ROLE %1 RENAME TO %2").arg(Sql::quoted(earlier), Sql::quoted(role)));
        }
        if (roleExists(role) && isTeacher(role)) {
            execute(QStringLiteral("%1 %2 %3 %4")
                        .arg(administrator ? QStringLiteral("GRANT") : QStringLiteral("REVOKE"),
                             Sql::quoted(adminsRole()),
                             administrator ? QStringLiteral("TO") : QStringLiteral("FROM"),
                             Sql::quoted(role)));
        }
    }
    const std::unique_ptr<StoreStatement> creators = prepare(QStringLiteral(
        "SELECT r.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON "
        "r.oid = m.member WHERE g.rolname = ?1 AND r.rolcreaterole"));
    creators->bindText(1, teachersRole());
    QStringList stripped;
    while (creators->step()) {
        stripped << creators->text(0);
    }
    for (const QString& role : stripped) {
        execute(QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(Sql::quoted(role)));
    }
}

// The password goes to the server only as the SCRAM verifier libpq computes here.
void PostgresStore::setAccount(const QString& login, const QString& password, bool administrator) {
    if (login.isEmpty()) {
        throw DatabaseError(QStringLiteral("Пустое имя не подходит для роли на сервере базы данных."));
    }
    const QString roleName = teacherRole(login);
    const QByteArray utf8Role = roleName.toUtf8();
    const QByteArray utf8Password = password.toUtf8();
    char* verifier = PQencryptPasswordConn(liveConnection(), utf8Password.constData(), utf8Role.constData(),
                                           "scram-sha-256");
    if (!verifier) {
        throw DatabaseError(failureMessage(nullptr));
    }
    const QString scram = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    transaction([&] {
        if (roleExists(roleName) && !isTeacher(roleName)) {
            throw DatabaseError(
                QStringLiteral("На сервере базы данных «%1» уже есть роль «%2», и это не роль "
                               "преподавателя курса. Выберите другое имя.")
                    .arg(shownName(), roleName));
        }
        const std::unique_ptr<StoreStatement> set =
            prepare(QStringLiteral("SELECT larventa_set_account(?1, ?2, ?3 = 1)"));
        set->bindText(1, roleName);
        set->bindText(2, scram);
        set->bindInteger(3, administrator ? 1 : 0);
        while (set->step()) {
        }
    });
}

void PostgresStore::dropAccount(const QString& login) {
    const std::unique_ptr<StoreStatement> drop = prepare(QStringLiteral("SELECT larventa_drop_account(?1)"));
    drop->bindText(1, teacherRole(login));
    while (drop->step()) {
    }
}

QString PostgresStore::routedUpdate(const TableSpec& table, const QStringList& fields) const {
    if (table.name == QLatin1String("skins") && fields == QStringList{QStringLiteral("metka")}) {
        return QStringLiteral("SELECT larventa_mark_skin(?1, ?2)");
    }
    return {};
}
