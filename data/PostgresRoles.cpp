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
#include "data/PostgresStore.h"

#include "data/Errors.h"
#include "data/Sql.h"

#include <QCryptographicHash>
#include <libpq-fe.h>

namespace {

// A teacher's role is the database's name, a slash and the first hex digits of a hash of both and the
// login, so that the server's list of roles names no login and two courses never share a role.
constexpr int teacherHashDigits = 16;
// The longest name a course's role gets beside the database's name: the teacher's slash and digits.
constexpr int longestRoleSuffix = 1 + teacherHashDigits;
constexpr int roleNameLimit = 63;

// The rights of the course's roles, brought up to date on every run. {schema} and the role names are
// put in as quoted identifiers; the teacher's role a row belongs to is computed as teacherRole does.
const char* const rightsScript = R"sql(
ALTER ROLE {accounts} NOLOGIN CREATEROLE;
ALTER ROLE {marks} NOLOGIN NOCREATEROLE;
REVOKE ALL ON DATABASE {database} FROM PUBLIC;
GRANT CONNECT, TEMPORARY ON DATABASE {database} TO {lab}, {teachers};
GRANT USAGE ON SCHEMA {schema} TO {lab}, {teachers}, {marks};
REVOKE ALL ON {every} FROM PUBLIC, {lab}, {teachers}, {admins}, {marks}, {accounts};
GRANT SELECT ON {schema}.lection, {schema}.test, {schema}.skins, {schema}.present, {schema}.vremen TO {lab};
GRANT SELECT (id) ON {schema}.users TO {lab};
GRANT SELECT, INSERT, UPDATE, DELETE ON {schema}.lection, {schema}.test, {schema}.skins, {schema}.present,
    {schema}.vremen TO {teachers};
GRANT SELECT, UPDATE (pass) ON {schema}.users TO {teachers};
GRANT INSERT, UPDATE, DELETE ON {schema}.users TO {admins};
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA {schema} TO {teachers};

ALTER TABLE {schema}.users ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS larventa_read ON {schema}.users;
CREATE POLICY larventa_read ON {schema}.users FOR SELECT TO {lab}, {teachers} USING (true);
DROP POLICY IF EXISTS larventa_administrators ON {schema}.users;
CREATE POLICY larventa_administrators ON {schema}.users TO {admins} USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS larventa_own_password ON {schema}.users;
CREATE POLICY larventa_own_password ON {schema}.users FOR UPDATE TO {teachers}
    USING ((current_database() || '/' || left(encode(sha256(convert_to(current_database() || '/' || "user",
        'UTF8')), 'hex'), {digits}))::name = session_user)
    WITH CHECK ((current_database() || '/' || left(encode(sha256(convert_to(current_database() || '/' ||
        "user", 'UTF8')), 'hex'), {digits}))::name = session_user);

UPDATE {schema}.skins SET metka = '' WHERE metka NOT IN ('', '1');
ALTER TABLE {schema}.skins DROP CONSTRAINT IF EXISTS larventa_skin_mark;
ALTER TABLE {schema}.skins ADD CONSTRAINT larventa_skin_mark CHECK (metka IN ('', '1'));
GRANT SELECT (id, metka), UPDATE (metka) ON {schema}.skins TO {marks};

-- The mark is '' or '1'; setting it on a skin takes it from every other, and a skin that is not there
-- takes nothing. Returns the skin's id when the skin is there.
CREATE OR REPLACE FUNCTION {schema}.larventa_mark_skin(mark text, skin bigint) RETURNS SETOF bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF mark = '1' THEN
        RETURN QUERY WITH moved AS (
            UPDATE {schema}.skins SET metka = CASE WHEN id = skin THEN '1' ELSE '' END
            WHERE (id = skin OR metka = '1') AND EXISTS (SELECT FROM {schema}.skins WHERE id = skin)
            RETURNING id)
        SELECT moved.id FROM moved WHERE moved.id = skin;
    ELSIF coalesce(mark, '') = '' THEN
        RETURN QUERY WITH cleared AS (UPDATE {schema}.skins SET metka = '' WHERE id = skin RETURNING id)
        SELECT cleared.id FROM cleared;
    ELSE
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = 'a skin''s mark is empty or 1';
    END IF;
END $$;
ALTER FUNCTION {schema}.larventa_mark_skin(text, bigint) OWNER TO {marks};
REVOKE ALL ON FUNCTION {schema}.larventa_mark_skin(text, bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_mark_skin(text, bigint) TO {lab}, {teachers};

-- Makes a teacher's role or gives it a new password, and its level. An administrator of the course
-- (a member of <db>_admins, or the server's superuser) does so for anyone; another teacher only gives
-- their own role a new password.
CREATE OR REPLACE FUNCTION {schema}.larventa_set_account(teacher text, verifier text, administrator boolean)
    RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    course text := current_database();
    teachers text := course || '_teachers';
    admins text := course || '_admins';
    by_administrator boolean := pg_has_role(session_user, admins, 'MEMBER');
    found oid;
BEGIN
    IF teacher IS NULL OR NOT starts_with(teacher, course || '/')
            OR substr(teacher, char_length(course) + 2) !~ '^[0-9a-f]{{digits}}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not the name of a teacher''s role of %s', teacher, course);
    END IF;
    IF verifier IS NULL
            OR verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
        RAISE EXCEPTION USING ERRCODE = 'invalid_password',
            MESSAGE = 'a teacher''s password comes as its SCRAM-SHA-256 verifier';
    END IF;
    IF NOT by_administrator AND (teacher <> session_user OR administrator) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = 'only an administrator of the course changes levels and the accounts of others';
    END IF;
    SELECT oid INTO found FROM pg_roles WHERE rolname = teacher;
    IF found IS NULL THEN
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', teacher, verifier, teachers);
    ELSIF NOT EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                      WHERE g.rolname = teachers AND m.member = found)
            OR EXISTS (SELECT FROM pg_roles WHERE oid = found AND (rolsuper OR rolreplication OR rolbypassrls)) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not a teacher''s role of %s', teacher, course);
    ELSE
        EXECUTE format('ALTER ROLE %I LOGIN NOCREATEROLE NOCREATEDB PASSWORD %L', teacher, verifier);
    END IF;
    IF by_administrator THEN
        IF administrator THEN
            EXECUTE format('GRANT %I TO %I', admins, teacher);
        ELSE
            EXECUTE format('REVOKE %I FROM %I', admins, teacher);
        END IF;
    END IF;
END $$;
ALTER FUNCTION {schema}.larventa_set_account(text, text, boolean) OWNER TO {accounts};
REVOKE ALL ON FUNCTION {schema}.larventa_set_account(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_set_account(text, text, boolean) TO {teachers};

-- Drops a teacher's role of the course; for its administrators only. A role that is not there is
-- nothing to drop.
CREATE OR REPLACE FUNCTION {schema}.larventa_drop_account(teacher text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    course text := current_database();
    found oid;
BEGIN
    IF NOT pg_has_role(session_user, course || '_admins', 'MEMBER') THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = 'only an administrator of the course drops accounts';
    END IF;
    IF teacher IS NULL OR NOT starts_with(teacher, course || '/')
            OR substr(teacher, char_length(course) + 2) !~ '^[0-9a-f]{{digits}}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not the name of a teacher''s role of %s', teacher, course);
    END IF;
    SELECT oid INTO found FROM pg_roles WHERE rolname = teacher;
    IF found IS NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                   WHERE g.rolname = course || '_teachers' AND m.member = found)
            OR EXISTS (SELECT FROM pg_roles WHERE oid = found AND (rolsuper OR rolreplication OR rolbypassrls)) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not a teacher''s role of %s', teacher, course);
    END IF;
    EXECUTE format('DROP ROLE %I', teacher);
END $$;
ALTER FUNCTION {schema}.larventa_drop_account(text) OWNER TO {accounts};
REVOKE ALL ON FUNCTION {schema}.larventa_drop_account(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_drop_account(text) TO {teachers};
)sql";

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
        QString script = QString::fromUtf8(rightsScript);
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
