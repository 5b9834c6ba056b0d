/*
 * Keeps one libpq connection to the course's database and runs the program's SQL over it.
 * Statements and commands reach the server through liveConnection(), which reopens a lost
 * connection and then rebuilds what died with it: the prepared statements and the session's
 * scratch table. The map of prepared names must match the present session, so each place that
 * replaces or resets the connection clears the map first and calls prepareSession() after.
 * signIn() and signOut() swap the connection for one of another role inside the same store, so
 * statements and callers keep their reference to it. Stores opened as shared are found again by
 * their connection text. Failures are thrown as DatabaseError with a message for the user.
 */
#include "data/postgres/PostgresStore.h"

#include "core/LibraryEntry.h"
#include "data/Errors.h"
#include "data/Sql.h"
#include "data/postgres/PostgresConnection.h"
#include "data/postgres/PostgresStatement.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <iterator>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

using PostgresConnection::Attempt;
using PostgresConnection::Refusal;

namespace {

// Statements a connection keeps prepared; past this, they are dropped and prepared again as needed.
constexpr size_t preparedKept = 400;

// The server's notices (a table that is already there) are for a console, not for the user.
void ignoreNotice(void*, const char*) {}

// libpq reads no password from a password file that others may read or write, and says so only on
// standard error, which a lab PC's user never sees: the file is named in the message instead.
QString ignoredPasswordFileAdvice(PGconn* connection) {
    // The file the connection itself was set to use comes first; the environment variable and then
    // the home directory's .pgpass are the fallback when libpq reports none.
    QString file;
    if (PQconninfoOption* options = PQconninfo(connection)) {
        for (const PQconninfoOption* option = options; option->keyword; ++option) {
            if (qstrcmp(option->keyword, "passfile") == 0 && option->val) {
                file = QString::fromLocal8Bit(option->val);
            }
        }
        PQconninfoFree(options);
    }
    if (file.isEmpty()) {
        file = qEnvironmentVariableIsSet("PGPASSFILE") ? qEnvironmentVariable("PGPASSFILE")
                                                       : QDir::home().filePath(QStringLiteral(".pgpass"));
    }
    struct stat status {};
    // A missing file, something other than a regular file, or a mode without group and other bits
    // gives no advice: 0600 yields an empty string, 0640 yields the chmod hint.
    if (stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        return QString();
    }
    return QStringLiteral(" Файл паролей «%1» есть, но его могут читать или менять другие пользователи, и "
                          "поэтому он не читается: выполните chmod 600 «%1».")
        .arg(QDir::toNativeSeparators(file));
}

// The shared stores by connection text. The pointers are weak, so the map does not keep a
// connection open after its last user has let go of it.
std::map<QString, std::weak_ptr<PostgresStore>>& openStores() {
    static std::map<QString, std::weak_ptr<PostgresStore>> stores;
    return stores;
}

} // namespace

void PostgresStore::Closer::operator()(pg_conn* opened) const {
    PQfinish(opened);
}

std::shared_ptr<PostgresStore> PostgresStore::open(const QString& connection, Tables tables,
                                                   Sharing sharing) {
    PostgresConnection::checkConnectionText(connection);
    auto& stores = openStores();
    // An entry whose store is already gone locks to null, falls through to a new connection and is
    // overwritten below. A store that is not shared neither looks here nor registers itself, so it
    // gets a session of its own.
    if (const auto found = stores.find(connection); sharing == Sharing::Shared && found != stores.end()) {
        if (std::shared_ptr<PostgresStore> shared = found->second.lock()) {
            return shared;
        }
    }
    auto store = std::make_shared<PostgresStore>(connection);
    // The tables are checked before the scratch table is made, because a temporary vremen would be
    // found in place of the course's by the same name lookup. A caller that does not require
    // tables, as when they are about to be created, gets the bare connection; createTables()
    // prepares the session itself.
    if (tables == Tables::Required) {
        store->requireTables();
        store->requireCurrentRoles();
        store->prepareSession();
    }
    if (sharing == Sharing::Shared) {
        // Registered last: a store that failed one of the checks has thrown by now and is not
        // handed to the next caller.
        stores[connection] = store;
    }
    return store;
}

// Either leaves a working connection in the store or throws. The specific causes are asked about
// first, since the general message at the end would send the user to check the wrong things.
PostgresStore::PostgresStore(const QString& text)
    : connectionText(text) {
    Attempt attempt = PostgresConnection::connectTo(text);
    // Borrowed from attempt, which still owns the connection and closes it if one of the throws
    // below is taken.
    PGconn* opened = attempt.connection.get();
    if (attempt.made() && PostgresConnection::limitStatements(opened)) {
        PQsetNoticeProcessor(opened, ignoreNotice, nullptr);
        connection.reset(attempt.connection.release());
        return;
    }
    if (attempt.tlsRefused()) {
        throw DatabaseError(PostgresConnection::tlsMessage(opened));
    }
    if (const Refusal refusal = PostgresConnection::refusalOf(attempt, text); refusal != Refusal::None) {
        throw DatabaseError(PostgresConnection::refusalMessage(refusal, opened));
    }
    if (!attempt.timedOut && PostgresConnection::outOfSessions(opened)) {
        throw DatabaseError(PostgresConnection::outOfSessionsMessage(opened));
    }
    // The failed connection moves into the store because shownName() reads the database and server
    // from it. When the constructor then throws, the member is destroyed and Closer finishes the
    // connection.
    connection.reset(attempt.connection.release());
    const QString reason = attempt.timedOut ? QStringLiteral("сервер не ответил вовремя.")
                                            : QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    // True when the server asked for a password and libpq had none to give; a wrong password goes
    // to the general message below.
    if (PQconnectionNeedsPassword(connection.get())) {
        throw DatabaseError(
            QStringLiteral("Сервер базы данных «%1» требует пароль роли «%2», а его нет. Запишите его в файл "
                           "~/.pgpass (или в файл, который назначает переменная PGPASSFILE) на этом "
                           "компьютере; в файле base.conn пароль хранить нельзя.%3")
                .arg(shownName(), QString::fromUtf8(PQuser(connection.get())),
                     ignoredPasswordFileAdvice(connection.get())));
    }
    throw DatabaseError(
        QStringLiteral("Не удаётся подключиться к серверу базы данных «%1»: %2\nПроверьте, что сервер "
                       "PostgreSQL запущен и доступен с этого компьютера, что на нём есть база данных «%3» "
                       "(её готовит команда larventa-setup create <каталог> --postgres) и что роль и её "
                       "пароль в ~/.pgpass верны; затем запустите программу снова.")
            .arg(shownName(), reason, QString::fromUtf8(PQdb(connection.get()))));
}

PostgresStore::~PostgresStore() {
    auto& stores = openStores();
    // When the last shared owner goes, the weak pointer has expired before this destructor runs,
    // so the entry is removed. A private store closing, or the short-lived one in signOut(), finds
    // the entry of a shared store with the same text still alive and must leave it.
    if (const auto found = stores.find(connectionText); found != stores.end() && found->second.expired()) {
        stores.erase(found);
    }
}

QString PostgresStore::shownName() const {
    pg_conn* opened = connection.get();
    // Without a connection there is no database or server to ask for, so the connection text
    // stands in for them.
    if (!opened) {
        return connectionText;
    }
    return QStringLiteral("%1 на сервере %2")
        .arg(QString::fromUtf8(PQdb(opened)), PostgresConnection::serverOf(opened));
}

QString PostgresStore::identity() const {
    return QStringLiteral("postgresql:") + connectionText;
}

pg_conn* PostgresStore::liveConnection() {
    // A connection the server dropped (it was restarted, the network went) is opened again once, at
    // the next action; if that fails too, the action reports it and the next one tries again. A server
    // that went away while this session was idle has closed its end: the socket reads as ready, and
    // reading it marks the connection lost, so that the action opens it again instead of failing once.
    if (PQstatus(connection.get()) == CONNECTION_OK &&
        PQtransactionStatus(connection.get()) == PQTRANS_IDLE) {
        // A server stopping in order first says why (its last message), then closes: a few reads at most.
        pollfd socket{PQsocket(connection.get()), POLLIN, 0};
        // The zero timeout means poll() does not wait: on a quiet, healthy connection the loop
        // ends at the first call, so this check costs little before each statement.
        for (int read = 0; read < 4 && socket.fd >= 0 && poll(&socket, 1, 0) > 0; ++read) {
            if (!PQconsumeInput(connection.get())) {
                break;
            }
            // Called for its effect, not its answer: it makes libpq parse the bytes just read, so
            // that a farewell message is dealt with before the next read meets the closed socket.
            PQisBusy(connection.get());
        }
    }
    if (PQstatus(connection.get()) == CONNECTION_BAD) {
        // PQreset() reconnects with the parameters the connection was opened with, so a signed-in
        // teacher comes back as the same role. The old session's prepared statements are gone, and
        // their names must be forgotten before anything looks one up.
        PQreset(connection.get());
        prepared.clear();
        if (PQstatus(connection.get()) != CONNECTION_OK ||
            !PostgresConnection::limitStatements(connection.get())) {
            throw DatabaseError(failureMessage(nullptr));
        }
        // The temporary vremen died with the old session. This call comes back into
        // liveConnection() through its own statements, but the status is good by now, so it does
        // not reset again.
        prepareSession();
    }
    return connection.get();
}

QByteArray PostgresStore::preparedName(const QByteArray& sql, const std::vector<unsigned int>& types) {
    QByteArray name;
    Result refused = prepareOnServer(sql, types, name);
    // prepareOnServer() returns null for success and the server's refusal otherwise, so a result
    // here is the failure.
    if (refused) {
        throw DatabaseError(failureMessage(refused.get()));
    }
    return name;
}

void PostgresStore::checkStatement(const QByteArray& sql, int parameterCount) {
    const std::vector<unsigned int> unknown(size_t(parameterCount), 0);
    // Zero types leave the server to infer them. An entry with an empty name counts too: that
    // statement has been checked before and is waiting for its values' types.
    if (prepared.count(signatureOf(sql, unknown)) > 0) {
        return;
    }
    // A statement the server refuses inside a transaction would end the transaction: the check is
    // undone there on its own.
    const bool inTransaction = PQtransactionStatus(liveConnection()) == PQTRANS_INTRANS;
    if (inTransaction) {
        command("SAVEPOINT larventa_check");
    }
    QByteArray name;
    Result refused = prepareOnServer(sql, unknown, name);
    if (inTransaction) {
        // After a refusal the server ignores further commands until the rollback to the savepoint.
        // ROLLBACK TO keeps the savepoint itself, so RELEASE follows to remove it.
        command(refused ? "ROLLBACK TO larventa_check; RELEASE larventa_check" : "RELEASE larventa_check");
    }
    if (!refused) {
        return;
    }
    // The types of some parameters come only with the values bound to them (SELECT ?1, ?1 IS NULL,
    // ?1 || ?2): the statement is sound, and it is prepared for those types when it first runs.
    const char* state = PQresultErrorField(refused.get(), PG_DIAG_SQLSTATE);
    static constexpr const char* typedByTheValues[] = {"42P18", "42725", "42804", "42846"};
    if (state && std::any_of(std::begin(typedByTheValues), std::end(typedByTheValues),
                             [state](const char* code) { return qstrcmp(state, code) == 0; })) {
        // The empty name records "accepted, not prepared": checkStatement() will not ask again,
        // while prepareOnServer() passes over empty names and really prepares the statement when
        // it runs.
        prepared.emplace(signatureOf(sql, unknown), QByteArray());
        return;
    }
    throw DatabaseError(failureMessage(refused.get()));
}

// The same SQL bound with other types is another prepared statement: "SELECT $1" gives the key
// "SELECT $1 20" for an integer and "SELECT $1 25" for text. Without the types in the key, a
// statement prepared for one would be run with the other.
QByteArray PostgresStore::signatureOf(const QByteArray& sql, const std::vector<unsigned int>& types) {
    QByteArray signature = sql;
    for (const unsigned int type : types) {
        signature += ' ' + QByteArray::number(type);
    }
    return signature;
}

// Returns null when name holds a statement ready to run, or the server's refusal for the caller to
// judge. What is not a refusal, such as no answer at all, is thrown.
Result PostgresStore::prepareOnServer(const QByteArray& sql, const std::vector<unsigned int>& types,
                                      QByteArray& name) {
    const QByteArray signature = signatureOf(sql, types);
    // Re-opening a lost connection forgets what it had prepared: check it first.
    pg_conn* opened = liveConnection();
    if (const auto found = prepared.find(signature); found != prepared.end() && !found->second.isEmpty()) {
        name = found->second;
        return nullptr;
    }
    // The server drops its statements first, then the map is emptied; if the command fails it
    // throws and the two still agree. PostgresStatement asks for its name at each execution, so no
    // object is left holding a dropped one.
    if (prepared.size() >= preparedKept) {
        command("DEALLOCATE ALL");
        prepared.clear();
    }
    // The counter keeps rising after a clear or a refusal, so a name is not used twice in a
    // session.
    name = "larventa_" + QByteArray::number(++preparedCount);
    Result done(PQprepare(opened, name.constData(), sql.constData(), int(types.size()),
                          reinterpret_cast<const Oid*>(types.data())));
    // A null from libpq means there was no memory or the statement could not be sent. It must not
    // be returned, since null tells the callers that all went well.
    if (!done) {
        throw DatabaseError(failureMessage(nullptr));
    }
    // Handed back rather than thrown, because checkStatement() still accepts some refusals;
    // preparedName() throws for them.
    if (PQresultStatus(done.get()) != PGRES_COMMAND_OK) {
        return done;
    }
    // A prepared statement belongs to the session and not to the transaction, so this entry stays
    // right even if the surrounding transaction is rolled back.
    prepared[signature] = name;
    return nullptr;
}

QString PostgresStore::failureMessage(const pg_result* result) const {
    pg_conn* opened = connection.get();
    // Asked first: once the link is lost, the remaining text from libpq describes the socket and
    // would not help the user.
    if (PQstatus(opened) == CONNECTION_BAD) {
        return QStringLiteral("Нет связи с сервером базы данных «%1», действие не выполнено. Проверьте, что "
                              "сервер PostgreSQL запущен и сеть до него работает, и повторите действие.")
            .arg(shownName());
    }
    // Cases are told apart by SQLSTATE because the message text depends on the server's language
    // setting. Without a result the code stays empty, and the reason comes from the connection
    // into the general message at the end.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = state ? QString::fromLatin1(state) : QString();
    const QString reason =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(opened)).trimmed();
    if (code == QLatin1String("42501")) {
        return QStringLiteral("Сервер базы данных «%1» не разрешает это роли «%2», изменение не сохранено. "
                              "Войдите как преподаватель, чтобы изменять вопросы, лекции и пользователей.")
            .arg(shownName(), QString::fromUtf8(PQuser(opened)));
    }
    if (code == QLatin1String("55P03")) {
        return QStringLiteral(
                   "Сервер базы данных «%1» не выполнил действие: нужные записи дольше %2 с заняты "
                   "другим соединением (например, другим компьютером класса). Ничего не изменено; "
                   "повторите действие чуть позже.")
            .arg(shownName())
            .arg(PostgresConnection::lockWaitSeconds);
    }
    if (code == QLatin1String("57014")) {
        // A statement over its time, or one the server's administrator cancelled.
        return QStringLiteral(
                   "Сервер базы данных «%1» прервал действие: оно шло дольше %2 с (или его отменил "
                   "администратор сервера). Ничего не изменено; повторите действие позже, а если "
                   "так будет снова, сообщите администратору сервера.")
            .arg(shownName())
            .arg(PostgresConnection::statementSeconds);
    }
    if (code == QLatin1String("53100")) {
        return QStringLiteral("На сервере базы данных «%1» нет места, изменение не сохранено. Сообщите "
                              "администратору сервера.")
            .arg(shownName());
    }
    return QStringLiteral("Ошибка базы данных «%1»: %2").arg(shownName(), reason);
}

// PQexec() takes several commands in one string, which a prepared statement cannot, so the rights
// script and the savepoint pairs come this way. The server stops at the first command that fails,
// and that error is the one thrown. An empty string counts as a failure too.
void PostgresStore::command(const char* sql) {
    Result done(PQexec(liveConnection(), sql));
    const ExecStatusType status = done ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw DatabaseError(failureMessage(done.get()));
    }
}

std::unique_ptr<StoreStatement> PostgresStore::prepare(const QString& sql) {
    // The statement keeps a reference to this store, so it must not outlive it.
    return std::make_unique<PostgresStatement>(*this, sql);
}

// Runs work entirely or not at all and passes its exception on. work must not end the transaction
// itself, since the closing command is sent here.
void PostgresStore::transaction(const std::function<void()>& work) {
    const PGTransactionStatusType status = PQtransactionStatus(connection.get());
    // Inside an open transaction a savepoint takes the place of BEGIN, so a caller that catches
    // the exception can go on with the outer work. Deeper levels reuse the name: the server takes
    // the newest savepoint of that name, and releasing it uncovers the one before. In a
    // transaction that has already failed the server refuses the SAVEPOINT, so work does not
    // start.
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR) {
        command("SAVEPOINT nested");
        try {
            work();
            command("RELEASE nested");
        } catch (...) {
            // Sent straight through libpq and not by command(), which could throw an error of its
            // own over the one being passed on, or reopen the connection. PQclear() accepts a null
            // result.
            PQclear(PQexec(connection.get(), "ROLLBACK TO nested; RELEASE nested"));
            throw;
        }
        return;
    }
    // Goes through liveConnection(), so a connection lost while idle is reopened here, before work
    // has written anything.
    command("BEGIN");
    try {
        work();
        command("COMMIT");
    } catch (...) {
        PQclear(PQexec(connection.get(), "ROLLBACK"));
        throw;
    }
}

QStringList PostgresStore::columns(const QString& table) {
    // quote_ident() keeps the name's case, which to_regclass() would otherwise fold to lower case.
    // For a missing table to_regclass() gives NULL, no row matches and the list is empty;
    // requireTables() and createTables() read that as "no such table". Positive attnum leaves out
    // the system columns.
    PostgresStatement info(*this, QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = "
                                                 "to_regclass(quote_ident(?1)) AND attnum > 0 AND NOT "
                                                 "attisdropped ORDER BY attnum"));
    info.bindText(1, table);
    QStringList names;
    while (info.step()) {
        names << info.text(0);
    }
    return names;
}

QString PostgresStore::rowKey(const TableSpec& table) const {
    return Sql::quoted(keyField(table));
}

// The name must agree with createTables(), which adds a rowid column to just those tables that
// have no auto-number field.
QString PostgresStore::keyField(const TableSpec& table) {
    for (const FieldSpec& field : table.fields) {
        if (field.kind == FieldKind::AutoNumber) {
            return field.name;
        }
    }
    return QStringLiteral("rowid");
}

void PostgresStore::requireRowKey(const QString& table, const QString& field) {
    PostgresStatement keys(*this,
                           QStringLiteral("SELECT a.attname, a.attidentity FROM pg_index i JOIN "
                                          "pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                                          "ANY(i.indkey) WHERE i.indrelid = to_regclass(quote_ident(?1)) "
                                          "AND i.indisprimary"));
    keys.bindText(1, table);
    QStringList keyColumns;
    bool identity = false;
    // One row comes for each column of the primary key, so a key of two columns gives two names
    // and is refused below, as is a table without a key. attidentity is empty for a column that
    // does not number itself.
    while (keys.step()) {
        keyColumns << keys.text(0);
        identity = !keys.text(1).isEmpty();
    }
    if (keyColumns.size() != 1 || keyColumns[0].compare(field, Qt::CaseInsensitive) != 0 || !identity) {
        throw DatabaseError(
            QStringLiteral("В таблице «%2» базы данных «%1» поле «%3» не является номером записи (первичный "
                           "ключ GENERATED AS IDENTITY), а программа находит записи по этому номеру. Эти "
                           "таблицы сделала не программа: подготовьте базу данных командой larventa-setup "
                           "create <каталог> --postgres.")
                .arg(shownName(), table, field));
    }
}

// Takes the larger of the highest number present and the last one the sequence gave out, so a
// deleted record's number still counts: rows up to 7 and a sequence at 9 give 9. An empty table
// with an unused sequence gives 0.
qint64 PostgresStore::highestRecordNumber(const TableSpec& table) {
    PostgresStatement last(
        *this, QStringLiteral("SELECT greatest(coalesce(max(%2), 0), coalesce(pg_sequence_last_value("
                              "pg_get_serial_sequence(?1, ?2)), 0)) FROM %1")
                   .arg(Sql::quoted(table.name), rowKey(table)));
    // pg_get_serial_sequence() parses its first argument as an identifier but takes the second
    // literally, so the table's name is bound quoted and the column's plain.
    last.bindText(1, Sql::quoted(table.name));
    last.bindText(2, keyField(table));
    last.step();
    return last.integer(0);
}

void PostgresStore::numberRecordsAfter(const TableSpec& table, qint64 highest) {
    // setval() records the number as used: after 9 the next record gets 10. highest must be at
    // least 1, since the sequence of an identity column starts there and 0 is out of its range.
    PostgresStatement past(*this, QStringLiteral("SELECT setval(pg_get_serial_sequence(?1, ?2), ?3)"));
    past.bindText(1, Sql::quoted(table.name));
    past.bindText(2, keyField(table));
    past.bindInteger(3, highest);
    past.step();
}

// A view on a server takes the writes through to its table, so only the fields and the key matter.
bool PostgresStore::isView(const QString&) {
    return false;
}

qint64 PostgresStore::othersChangeCount() {
    // The server is not asked: the number differs at each call, so a caller comparing it with the
    // last one sees a change each time.
    return ++changeCountCalls;
}

QString PostgresStore::repairAdvice() const {
    return QStringLiteral("Эти таблицы сделала не программа: подготовьте базу данных командой larventa-setup "
                          "create <каталог> --postgres <строка соединения>.");
}

void PostgresStore::requireTables() {
    for (const TableSpec& table : Schema::tables()) {
        if (columns(table.name).isEmpty()) {
            throw DatabaseError(
                QStringLiteral("В базе данных «%1» нет таблицы «%2»: эта база не подготовлена для программы. "
                               "Подготовьте её командой larventa-setup create <каталог> --postgres <строка "
                               "соединения> или перенесите в неё рабочий каталог командой larventa-setup "
                               "move-to-postgres, либо исправьте base.conn, если он указывает не на ту базу.")
                    .arg(shownName(), table.name));
        }
    }
}

// The checks for existing tables and for the encoding come before the first CREATE, so a refusal
// leaves the database as it was.
void PostgresStore::createTables() {
    requireShortDatabaseName();
    for (const TableSpec& table : Schema::tables()) {
        if (!columns(table.name).isEmpty()) {
            throw DatabaseError(QStringLiteral("В базе данных «%1» уже есть таблица «%2»: таблицы программы "
                                               "делаются только в пустой базе данных. Создайте новую базу "
                                               "(createdb) или укажите другую.")
                                    .arg(shownName(), table.name));
        }
    }
    PostgresStatement encoding(*this, QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database "
                                                     "WHERE datname = current_database()"));
    if (encoding.step() && encoding.text(0) != QLatin1String("UTF8")) {
        throw DatabaseError(QStringLiteral("База данных «%1» хранит текст в кодировке %2, а программе нужна "
                                           "UTF8. Создайте базу заново: createdb -E UTF8 -T template0 …")
                                .arg(shownName(), encoding.text(0)));
    }
    // PostgreSQL creates tables transactionally: if a later table fails, the earlier ones vanish
    // with it and the command can be run again on a database that is still empty.
    transaction([&] {
        for (const TableSpec& table : Schema::tables()) {
            QStringList columnsMade;
            if (!table.hasAutoNumber()) {
                // The records' order and number, which SQLite keeps as its rowid.
                columnsMade << QStringLiteral(
                    "\"rowid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            }
            for (const FieldSpec& field : table.fields) {
                QString type;
                switch (field.kind) {
                case FieldKind::AutoNumber:
                    // BY DEFAULT lets an insert bring its own record number, which ALWAYS would
                    // refuse. Such an insert does not move the sequence; numberRecordsAfter() is
                    // there to do that.
                    type = QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
                    break;
                case FieldKind::Integer:
                    type = QStringLiteral("bigint");
                    break;
                case FieldKind::Text:
                case FieldKind::DateTime:
                    // Dates are kept as the ISO text the file holds, so both stores read them alike.
                    type = QStringLiteral("text");
                    break;
                }
                columnsMade << Sql::quoted(field.name) + QLatin1Char(' ') + type;
            }
            const QByteArray create =
                QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(Sql::quoted(table.name), columnsMade.join(QStringLiteral(", ")))
                    .toUtf8();
            command(create.constData());
        }
    });
    // Has to follow the commit of the tables: the scratch table is copied from the course's
    // vremen, and without that prepareSession() would return having made nothing.
    prepareSession();
}

void PostgresStore::backupTo(const QString&) {
    throw DatabaseError(QStringLiteral("Таблицы хранятся в базе данных «%1» на сервере PostgreSQL; копию "
                                       "их делает администратор сервера (например, командой pg_dump).")
                            .arg(shownName()));
}

QString PostgresStore::literal(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    // The result already includes the surrounding quotes, so callers add none. libpq allocates it,
    // hence PQfreemem() once it is copied.
    char* escaped = PQescapeLiteral(connection.get(), utf8.constData(), size_t(utf8.size()));
    if (!escaped) {
        throw DatabaseError(failureMessage(nullptr));
    }
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

// For a single command, since it is prepared: a script of several goes to command(). The first
// step() runs it, and rows it may return are passed over.
void PostgresStore::execute(const QString& sql) {
    PostgresStatement statement(*this, sql);
    while (statement.step()) {
    }
}

// Tries the teacher's login on a second connection and swaps it in only at the end, so a refusal
// or an exception leaves the present session working. A false means the login was not accepted; an
// exception carries something the user or administrator has to know.
bool PostgresStore::signIn(const QString& login, const QString& password) {
    // An empty name would make libpq log in as this PC's default user, an empty password would make it
    // look the password up in this PC's password file: neither is the teacher proving who they are.
    if (login.isEmpty() || password.isEmpty()) {
        return false;
    }
    Attempt attempt =
        PostgresConnection::connectTo(connectionText, teacherRole(login).toUtf8(), password.toUtf8());
    if (attempt.tlsRefused()) {
        throw DatabaseError(PostgresConnection::tlsMessage(attempt.connection.get()));
    }
    if (const Refusal refusal = PostgresConnection::refusalOf(attempt, connectionText);
        refusal != Refusal::None) {
        throw DatabaseError(PostgresConnection::refusalMessage(refusal, attempt.connection.get()));
    }
    // Taken before the connection is released from attempt just below, while attempt still holds
    // it.
    const bool made = attempt.made();
    if (!made && !attempt.timedOut && PostgresConnection::outOfSessions(attempt.connection.get())) {
        throw DatabaseError(PostgresConnection::outOfSessionsMessage(attempt.connection.get()));
    }
    std::unique_ptr<pg_conn, Closer> teacher(attempt.connection.release());
    if (!made || !PostgresConnection::limitStatements(teacher.get())) {
        // The server refused the role or its password if it still answers this session.
        Result alive(PQexec(liveConnection(), "SELECT 1"));
        if (!alive || PQresultStatus(alive.get()) != PGRES_TUPLES_OK) {
            throw DatabaseError(failureMessage(alive.get()));
        }
        return false;
    }
    // With trust or peer authentication the server admits the role without looking at the
    // password, so having connected would prove nothing about who is at the keyboard.
    if (!PQconnectionUsedPassword(teacher.get())) {
        throw DatabaseError(
            QStringLiteral("Сервер базы данных «%1» впустил роль «%2», не проверив пароль. Настройте "
                           "на сервере вход по паролю (scram-sha-256 в pg_hba.conf) для ролей "
                           "преподавателей.")
                .arg(shownName(), teacherRole(login)));
    }
    // A correct password is not enough: the role must also be a member of this course's teachers.
    // The question goes over the new connection, so current_user is the role that has just logged
    // in.
    Result member(PQexec(teacher.get(), ("SELECT pg_has_role(current_user, " +
                                         literal(teachersRole()).toUtf8() + ", 'MEMBER')")
                                            .constData()));
    if (!member || PQresultStatus(member.get()) != PGRES_TUPLES_OK || PQntuples(member.get()) != 1 ||
        qstrcmp(PQgetvalue(member.get(), 0, 0), "t") != 0) {
        return false;
    }
    PQsetNoticeProcessor(teacher.get(), ignoreNotice, nullptr);
    // The assignment closes the previous session through Closer. Its prepared names are dropped
    // before prepareSession(), which prepares statements itself and would otherwise be given names
    // the new session does not know.
    connection = std::move(teacher);
    prepared.clear();
    signedIn = true;
    prepareSession();
    return true;
}

// The results window's scratch table vremen is one per client: a temporary table of the session, made
// like the course's own (which stays empty), so that two teachers' windows never see each other's rows.
void PostgresStore::prepareSession() {
    // Safe to repeat in one session: once the temporary table is there, nothing more is done. The
    // test must come first, because temporary tables are found before others and the lookup below
    // would then return the copy itself.
    PostgresStatement made(*this, QStringLiteral("SELECT 1 FROM pg_class WHERE relname = 'vremen' AND "
                                                 "relnamespace = pg_my_temp_schema()"));
    if (made.step()) {
        return;
    }
    PostgresStatement course(*this,
                             QStringLiteral("SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON "
                                            "n.oid = c.relnamespace WHERE c.oid = to_regclass('vremen')"));
    // A database without the course's tables has nothing to copy, and that is not an error here.
    if (!course.step()) {
        return;
    }
    // From now on the bare name vremen means this copy for the session, as PostgreSQL searches the
    // temporary schema first. The source is named with its schema, and INCLUDING ALL brings its
    // key, numbering and indexes along.
    execute(QStringLiteral("CREATE TEMPORARY TABLE vremen (LIKE %1.vremen INCLUDING ALL)")
                .arg(Sql::quoted(course.text(0))));
}

QString PostgresStore::labConnection(const QString& labHost) const {
    // PQdb() gives the name of the database really in use, even where the connection text leaves
    // it to a default.
    return PostgresConnection::withUser(connectionText, QString::fromUtf8(PQdb(connection.get())), labRole(),
                                        labHost);
}

QString PostgresStore::networkAdvice() {
    PostgresStatement tls(*this, QStringLiteral("SELECT current_setting('ssl')"));
    // An empty answer means there is nothing to advise.
    if (!tls.step() || tls.text(0) != QLatin1String("off")) {
        return {};
    }
    return QStringLiteral(
               "на сервере базы данных «%1» выключено шифрование соединений (ssl = off), а программа "
               "отправляет пароли по сети только через TLS: компьютеры класса и преподаватели, "
               "которые подключаются к серверу по сети, не смогут войти. Включите TLS: на Debian "
               "установите пакет ssl-cert, укажите в postgresql.conf кластера ssl = on (и, если "
               "кластер создан до установки пакета, ssl_cert_file = "
               "'/etc/ssl/certs/ssl-cert-snakeoil.pem' и ssl_key_file = "
               "'/etc/ssl/private/ssl-cert-snakeoil.key') и перечитайте настройки сервера (sudo "
               "systemctl reload postgresql).")
        .arg(shownName());
}

void PostgresStore::signOut() {
    if (!signedIn) {
        return;
    }
    // Opened before the teacher's connection is given up: if the server cannot be reached, the
    // constructor throws and the store stays signed in as it was. Once its connection is moved
    // out, the temporary store closes nothing when it goes.
    PostgresStore opened(connectionText);
    connection = std::move(opened.connection);
    prepared.clear();
    signedIn = false;
    prepareSession();
}

bool larventaReadServerConnectionFile(const QString& path, QString& connection, QString& error) {
    // connection is assigned after the file has been read, so if reading throws it keeps its
    // earlier value.
    return libraryEntry::answer(error, [&] { connection = PostgresConnection::readConnectionFile(path); });
}

bool larventaOpenServerStore(const QString& connection, ServerStore::Tables tables,
                             ServerStore::Sharing sharing, std::shared_ptr<ServerStore>& opened,
                             QString& error) {
    // opened likewise keeps the store it held when open() throws.
    return libraryEntry::answer(error, [&] { opened = PostgresStore::open(connection, tables, sharing); });
}
