#include "data/PostgresStore.h"

#include "core/LibraryEntry.h"
#include "data/Errors.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <utility>
#include <vector>

namespace {

constexpr Oid int8Type = 20;
constexpr Oid textType = 25;
// Statements a connection keeps prepared; past this, they are dropped and prepared again as needed.
constexpr size_t preparedKept = 400;

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

struct OptionsFree {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

QString passwordMessage(const QString& where) {
    return QStringLiteral("%1 записан пароль, а хранить его там нельзя: этот файл читает каждый "
                          "компьютер класса. Уберите пароль из строки соединения и запишите его в файл "
                          "~/.pgpass (или в файл, который назначает переменная PGPASSFILE) на каждом "
                          "компьютере, который подключается к серверу.")
        .arg(where);
}

// The SQL of the program, with its ?N and ? parameters, in the server's $N form. Quoted text and
// quoted names are left as they are.
QByteArray serverSql(const QString& sql, int& parameterCount) {
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    int sequential = 0;
    parameterCount = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != u'?') {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql[end].isDigit()) {
            ++end;
        }
        const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++sequential;
        parameterCount = std::max(parameterCount, number);
        out += QLatin1Char('$') + QString::number(number);
        i = end - 1;
    }
    return out.toUtf8();
}

class PostgresStatement : public StoreStatement {
public:
    PostgresStatement(PostgresStore& owner, const QString& sql)
        : store(owner) {
        int count = 0;
        serverText = serverSql(sql, count);
        values.resize(size_t(count));
        types.assign(size_t(count), 0);
    }

    void bindNull(int position) override {
        slot(position) = std::nullopt;
        types[size_t(position - 1)] = 0;
    }
    void bindInteger(int position, qint64 value) override {
        slot(position) = QByteArray::number(value);
        types[size_t(position - 1)] = int8Type;
    }
    void bindText(int position, const QString& value) override {
        slot(position) = value.toUtf8();
        types[size_t(position - 1)] = textType;
    }

    bool step() override {
        if (!result) {
            execute();
        }
        return ++row < PQntuples(result.get());
    }

    void reset() override {
        result.reset();
        row = -1;
        std::fill(values.begin(), values.end(), std::nullopt);
        std::fill(types.begin(), types.end(), 0);
    }

    bool isNull(int column) const override { return PQgetisnull(result.get(), row, column) != 0; }
    qint64 integer(int column) const override {
        return isNull(column) ? 0 : QByteArray(PQgetvalue(result.get(), row, column)).toLongLong();
    }
    QString text(int column) const override {
        return QString::fromUtf8(PQgetvalue(result.get(), row, column),
                                 PQgetlength(result.get(), row, column));
    }
    QVariant value(int column) const override {
        if (isNull(column)) {
            return {};
        }
        switch (PQftype(result.get(), column)) {
        case 20: // int8
        case 21: // int2
        case 23: // int4
            return QVariant(integer(column));
        default:
            return QVariant(text(column));
        }
    }

private:
    std::optional<QByteArray>& slot(int position) {
        if (position < 1 || size_t(position) > values.size()) {
            throw DatabaseError(QStringLiteral("Нет параметра %1 в запросе к базе данных.").arg(position));
        }
        return values[size_t(position - 1)];
    }

    void execute() {
        const QByteArray name = store.preparedName(serverText, types);
        std::vector<const char*> pointers;
        pointers.reserve(values.size());
        for (const std::optional<QByteArray>& value : values) {
            pointers.push_back(value ? value->constData() : nullptr);
        }
        Result done(PQexecPrepared(store.liveConnection(), name.constData(), int(pointers.size()),
                                   pointers.data(), nullptr, nullptr, 0));
        const ExecStatusType status = done ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw DatabaseError(store.failureMessage(done.get()));
        }
        store.noteChanges(QByteArray(PQcmdTuples(done.get())).toInt());
        result = std::move(done);
        row = -1;
    }

    PostgresStore& store;
    QByteArray serverText;
    std::vector<std::optional<QByteArray>> values;
    std::vector<Oid> types;
    Result result;
    int row = -1;
};

// The server's notices (a table that is already there) are for a console, not for the user.
void ignoreNotice(void*, const char*) {}

std::map<QString, std::weak_ptr<PostgresStore>>& openStores() {
    static std::map<QString, std::weak_ptr<PostgresStore>> stores;
    return stores;
}

// How long a statement of a window may wait for a row another client holds locked, and how long any
// statement may run. A lab's transactions hold their locks for milliseconds, so a lock still held
// after a few seconds is a session left open (a console, a stopped PC): the window says so instead of
// freezing. The longest statements of the program (a search over the bank, the results index on a
// busy server) take well under a second; half a minute leaves room for a slow server and its network.
constexpr int lockWaitSeconds = 5;
constexpr int statementSeconds = 30;

struct ConnectionFree {
    void operator()(PGconn* opened) const { PQfinish(opened); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFree>;

// The server as a message names it: its host (or socket directory) and port.
QString serverOf(const PGconn* opened) {
    const QString host = QString::fromUtf8(PQhost(opened));
    return (host.isEmpty() ? QStringLiteral("localhost") : QDir::toNativeSeparators(host)) +
           QLatin1Char(':') + QString::fromUtf8(PQport(opened));
}

// libpq takes an empty host, or one that starts with a slash (or @, Linux's abstract names), as the
// directory of a Unix socket on this computer.
bool isSocketDirectory(const QString& host) {
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'));
}

// What the text sets, beside what the environment sets for what it leaves out.
class GivenSettings {
public:
    explicit GivenSettings(const QString& connection) {
        std::unique_ptr<PQconninfoOption, OptionsFree> options(
            PQconninfoParse(connection.toUtf8().constData(), nullptr));
        for (const PQconninfoOption* option = options ? options.get() : nullptr; option && option->keyword;
             ++option) {
            if (option->val && *option->val) {
                given.emplace_back(QByteArray(option->keyword), QString::fromUtf8(option->val));
            }
        }
    }
    QString value(const char* keyword, const char* variable) const {
        for (const auto& [key, value] : given) {
            if (key == keyword) {
                return value;
            }
        }
        return qEnvironmentVariable(variable);
    }

private:
    std::vector<std::pair<QByteArray, QString>> given;
};

// Whether the server is reached only through a Unix socket of this computer: every host named (or,
// naming none, libpq's default) is a socket directory, and no IP address says otherwise. A service
// file is not read here, so a service counts as a server on the network.
bool overLocalSocket(const GivenSettings& settings) {
    if (!settings.value("service", "PGSERVICE").isEmpty() ||
        !settings.value("hostaddr", "PGHOSTADDR").isEmpty()) {
        return false;
    }
    const QStringList hosts = settings.value("host", "PGHOST").split(QLatin1Char(','));
    return std::all_of(hosts.cbegin(), hosts.cend(), isSocketDirectory);
}

// A connection as libpq makes it, its steps run here so that it is seen whether TLS came up on the way.
struct Attempt {
    Connection connection;
    bool local = false;
    bool askedForTls = false;
    bool tls = false;
    bool timedOut = false;

    bool made() const { return PQstatus(connection.get()) == CONNECTION_OK && !timedOut; }
    // A server on the network that answered but would not take TLS, or whose certificate libpq refused.
    bool tlsRefused() const { return !made() && !local && askedForTls && !tls; }
};

// Whether the role's password is sent is the program's to say, never the text's or the environment's:
// the settings below come after the text (which libpq reads from dbname), so theirs win. Over the
// network the password goes only over TLS and only in a SCRAM exchange bound to that TLS channel, so
// libpq refuses a server that asks for it in clear text or as MD5, and a relay in the middle (which
// would need a TLS channel of its own to each side) cannot finish the exchange. A server on this
// computer's own Unix socket is reached without TLS, and there channel binding cannot be had.
Attempt connectTo(const QString& text, const QByteArray& user = {}, const QByteArray& password = {},
                  bool channelBinding = true) {
    const GivenSettings settings(text);
    Attempt attempt;
    attempt.local = overLocalSocket(settings);
    const QString askedMode = settings.value("sslmode", "PGSSLMODE");
    const QByteArray sslMode =
        askedMode == QLatin1String("verify-ca") || askedMode == QLatin1String("verify-full")
            ? askedMode.toUtf8()
            : QByteArrayLiteral("require");
    const QByteArray tlsVersion =
        settings.value("ssl_min_protocol_version", "PGSSLMINPROTOCOLVERSION") == QLatin1String("TLSv1.3")
            ? QByteArrayLiteral("TLSv1.3")
            : QByteArrayLiteral("TLSv1.2");
    const QByteArray utf8 = text.toUtf8();
    // A server that does not answer is reported after a while, not waited for; the text may say otherwise.
    std::vector<const char*> keywords = {"connect_timeout", "dbname", "client_encoding", "application_name"};
    std::vector<const char*> values = {"10", utf8.constData(), "UTF8", "larventa"};
    if (!user.isEmpty()) {
        keywords.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    if (!attempt.local) {
        keywords.insert(keywords.end(),
                        {"sslmode", "ssl_min_protocol_version", "channel_binding", "gssencmode"});
        values.insert(values.end(), {sslMode.constData(), tlsVersion.constData(),
                                     channelBinding ? "require" : "disable", "disable"});
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    attempt.connection.reset(PQconnectStartParams(keywords.data(), values.data(), 1));
    PGconn* opened = attempt.connection.get();
    if (!opened) {
        throw DatabaseError(QStringLiteral("Не хватает памяти для соединения с сервером базы данных."));
    }
    int waitMs = -1;
    std::unique_ptr<PQconninfoOption, OptionsFree> options(PQconninfo(opened));
    for (const PQconninfoOption* option = options ? options.get() : nullptr; option && option->keyword;
         ++option) {
        if (qstrcmp(option->keyword, "connect_timeout") == 0 && option->val) {
            const int seconds = QByteArray(option->val).toInt();
            waitMs = seconds > 0 ? std::max(seconds, 2) * 1000 : -1;
        }
    }
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    while (PQstatus(opened) != CONNECTION_BAD && step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
        pollfd socket{PQsocket(opened), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int ready = poll(&socket, 1, waitMs);
        if (ready == 0) {
            attempt.timedOut = true;
            break;
        }
        if (ready < 0 && errno != EINTR) {
            break;
        }
        step = PQconnectPoll(opened);
        attempt.askedForTls = attempt.askedForTls || PQstatus(opened) == CONNECTION_SSL_STARTUP;
        attempt.tls = attempt.tls || PQsslInUse(opened);
    }
    return attempt;
}

// Why a server on the network that TLS reached let the role neither in nor past its password: libpq
// may have ended the exchange itself, refusing the way the server asked for the password, or the
// server may have refused the role outright. A try with a password that is no secret, its channel
// unbound, tells which: the server asked for a password (in a way libpq refused above), or let the
// role in without one.
enum class Refusal { None, UnsafePassword, NoPassword };
Refusal refusalOf(const Attempt& refused, const QString& text) {
    PGconn* opened = refused.connection.get();
    if (refused.made() || refused.local || !refused.tls || PQconnectionUsedPassword(opened) ||
        PQconnectionNeedsPassword(opened)) {
        return Refusal::None;
    }
    const Attempt probe = connectTo(text, QByteArray(PQuser(opened)), "larventa-probe", false);
    if (probe.made() && !PQconnectionUsedPassword(probe.connection.get())) {
        return Refusal::NoPassword;
    }
    return PQconnectionUsedPassword(probe.connection.get()) ? Refusal::UnsafePassword : Refusal::None;
}

QString tlsMessage(const PGconn* refused) {
    const QString reason = QString::fromUtf8(PQerrorMessage(refused)).trimmed();
    return QStringLiteral(
               "Сервер базы данных %1 не принял зашифрованное соединение (TLS), а без него пароль "
               "роли «%2» мог бы прочитать любой в сети, поэтому программа не подключилась. "
               "Включите на сервере TLS (ssl = on в postgresql.conf, с сертификатом сервера, "
               "например из пакета ssl-cert) и перечитайте его настройки; если base.conn требует проверки "
               "сертификата (sslmode=verify-ca или verify-full), проверьте сертификат. %3")
        .arg(serverOf(refused), QString::fromUtf8(PQuser(refused)), reason)
        .trimmed();
}

QString refusalMessage(Refusal refusal, const PGconn* refused) {
    if (refusal == Refusal::NoPassword) {
        return QStringLiteral(
                   "Сервер базы данных %1 впускает роль «%2» по сети без пароля, поэтому программа не "
                   "подключилась: так войти может кто угодно. Настройте на сервере вход по паролю "
                   "(scram-sha-256 в pg_hba.conf).")
            .arg(serverOf(refused), QString::fromUtf8(PQuser(refused)));
    }
    return QStringLiteral(
               "Сервер базы данных %1 попросил пароль роли «%2» открытым текстом или как MD5, а не "
               "по scram-sha-256 через TLS, и программа пароль не отправила: так его мог бы "
               "перехватить посредник в сети. Проверьте, что base.conn называет настоящий сервер, "
               "и настройте на сервере вход по паролю scram-sha-256 (pg_hba.conf и пароли ролей, "
               "заданные при password_encryption = scram-sha-256).")
        .arg(serverOf(refused), QString::fromUtf8(PQuser(refused)));
}

// The limits of every statement of the session, set once it is made.
bool limitStatements(PGconn* opened) {
    const QByteArray set = QStringLiteral("SET lock_timeout = '%1s'; SET statement_timeout = '%2s'")
                               .arg(lockWaitSeconds)
                               .arg(statementSeconds)
                               .toUtf8();
    Result done(PQexec(opened, set.constData()));
    return done && PQresultStatus(done.get()) == PGRES_COMMAND_OK;
}

} // namespace

void PostgresStore::Closer::operator()(pg_conn* opened) const {
    PQfinish(opened);
}

QString PostgresStore::readConnectionFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DatabaseError(
            QStringLiteral("Не удаётся прочитать файл «%1»: %2.").arg(shown, file.errorString()));
    }
    const QString line = QString::fromUtf8(file.read(64 * 1024)).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.isEmpty()) {
        throw DatabaseError(
            QStringLiteral("Файл «%1» пуст, а в нём должна быть одна строка: строка соединения "
                           "с сервером PostgreSQL (например, host=сервер dbname=larventa "
                           "user=lab) или service=ИМЯ.")
                .arg(shown));
    }
    checkConnectionText(line, shown);
    return line;
}

void PostgresStore::checkConnectionText(const QString& connection, const QString& file) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(connection.toUtf8().constData(), &error));
    const QString where =
        file.isEmpty() ? QStringLiteral("В строке соединения") : QStringLiteral("В файле «%1»").arg(file);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("нет памяти");
        PQfreemem(error);
        throw DatabaseError(
            QStringLiteral("%1 не строка соединения с сервером PostgreSQL: %2")
                .arg(file.isEmpty() ? QStringLiteral("Это") : QStringLiteral("«%1» —").arg(file), reason));
    }
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val) {
            throw DatabaseError(passwordMessage(where));
        }
    }
}

std::shared_ptr<PostgresStore> PostgresStore::open(const QString& connection, Tables tables,
                                                   Sharing sharing) {
    checkConnectionText(connection);
    auto& stores = openStores();
    if (const auto found = stores.find(connection); sharing == Sharing::Shared && found != stores.end()) {
        if (std::shared_ptr<PostgresStore> shared = found->second.lock()) {
            return shared;
        }
    }
    auto store = std::make_shared<PostgresStore>(connection);
    if (tables == Tables::Required) {
        store->requireTables();
        store->requireCurrentRoles();
        store->prepareSession();
    }
    if (sharing == Sharing::Shared) {
        stores[connection] = store;
    }
    return store;
}

PostgresStore::PostgresStore(const QString& text)
    : connectionText(text) {
    Attempt attempt = connectTo(text);
    PGconn* opened = attempt.connection.get();
    if (attempt.made() && limitStatements(opened)) {
        PQsetNoticeProcessor(opened, ignoreNotice, nullptr);
        connection.reset(attempt.connection.release());
        return;
    }
    if (attempt.tlsRefused()) {
        throw DatabaseError(tlsMessage(opened));
    }
    if (const Refusal refusal = refusalOf(attempt, text); refusal != Refusal::None) {
        throw DatabaseError(refusalMessage(refusal, opened));
    }
    connection.reset(attempt.connection.release());
    const QString reason = attempt.timedOut ? QStringLiteral("сервер не ответил вовремя.")
                                            : QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    if (PQconnectionNeedsPassword(connection.get())) {
        throw DatabaseError(
            QStringLiteral("Сервер базы данных «%1» требует пароль роли «%2», а его нет. Запишите его в файл "
                           "~/.pgpass (или в файл, который назначает переменная PGPASSFILE) на этом "
                           "компьютере; в файле base.conn пароль хранить нельзя.")
                .arg(shownName(), QString::fromUtf8(PQuser(connection.get()))));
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
    if (const auto found = stores.find(connectionText); found != stores.end() && found->second.expired()) {
        stores.erase(found);
    }
}

QString PostgresStore::shownName() const {
    pg_conn* opened = connection.get();
    if (!opened) {
        return connectionText;
    }
    return QStringLiteral("%1 на сервере %2").arg(QString::fromUtf8(PQdb(opened)), serverOf(opened));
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
        for (int read = 0; read < 4 && socket.fd >= 0 && poll(&socket, 1, 0) > 0; ++read) {
            if (!PQconsumeInput(connection.get())) {
                break;
            }
            PQisBusy(connection.get());
        }
    }
    if (PQstatus(connection.get()) == CONNECTION_BAD) {
        PQreset(connection.get());
        prepared.clear();
        if (PQstatus(connection.get()) != CONNECTION_OK || !limitStatements(connection.get())) {
            throw DatabaseError(failureMessage(nullptr));
        }
        prepareSession();
    }
    return connection.get();
}

QByteArray PostgresStore::preparedName(const QByteArray& sql, const std::vector<unsigned int>& types) {
    QByteArray signature = sql;
    for (const unsigned int type : types) {
        signature += ' ' + QByteArray::number(type);
    }
    // Re-opening a lost connection forgets what it had prepared: check it first.
    pg_conn* opened = liveConnection();
    if (const auto found = prepared.find(signature); found != prepared.end()) {
        return found->second;
    }
    if (prepared.size() >= preparedKept) {
        command("DEALLOCATE ALL");
        prepared.clear();
    }
    const QByteArray name = "larventa_" + QByteArray::number(++preparedCount);
    Result done(PQprepare(opened, name.constData(), sql.constData(), int(types.size()),
                          reinterpret_cast<const Oid*>(types.data())));
    if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK) {
        throw DatabaseError(failureMessage(done.get()));
    }
    prepared.emplace(signature, name);
    return name;
}

QString PostgresStore::failureMessage(const pg_result* result) const {
    pg_conn* opened = connection.get();
    if (PQstatus(opened) == CONNECTION_BAD) {
        return QStringLiteral("Нет связи с сервером базы данных «%1», действие не выполнено. Проверьте, что "
                              "сервер PostgreSQL запущен и сеть до него работает, и повторите действие.")
            .arg(shownName());
    }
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
            .arg(lockWaitSeconds);
    }
    if (code == QLatin1String("57014")) {
        // A statement over its time, or one the server's administrator cancelled.
        return QStringLiteral(
                   "Сервер базы данных «%1» прервал действие: оно шло дольше %2 с (или его отменил "
                   "администратор сервера). Ничего не изменено; повторите действие позже, а если "
                   "так будет снова, сообщите администратору сервера.")
            .arg(shownName())
            .arg(statementSeconds);
    }
    if (code == QLatin1String("53100")) {
        return QStringLiteral("На сервере базы данных «%1» нет места, изменение не сохранено. Сообщите "
                              "администратору сервера.")
            .arg(shownName());
    }
    return QStringLiteral("Ошибка базы данных «%1»: %2").arg(shownName(), reason);
}

void PostgresStore::command(const char* sql) {
    Result done(PQexec(liveConnection(), sql));
    const ExecStatusType status = done ? PQresultStatus(done.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw DatabaseError(failureMessage(done.get()));
    }
}

std::unique_ptr<StoreStatement> PostgresStore::prepare(const QString& sql) {
    return std::make_unique<PostgresStatement>(*this, sql);
}

void PostgresStore::transaction(const std::function<void()>& work) {
    const PGTransactionStatusType status = PQtransactionStatus(connection.get());
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR) {
        command("SAVEPOINT nested");
        try {
            work();
            command("RELEASE nested");
        } catch (...) {
            PQclear(PQexec(connection.get(), "ROLLBACK TO nested; RELEASE nested"));
            throw;
        }
        return;
    }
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
    for (const FieldSpec& field : table.fields) {
        if (field.kind == FieldKind::AutoNumber) {
            return Sql::quoted(field.name);
        }
    }
    return Sql::quoted(QStringLiteral("rowid"));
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

// A view on a server takes the writes through to its table, so only the fields and the key matter.
bool PostgresStore::isView(const QString&) {
    return false;
}

qint64 PostgresStore::othersChangeCount() {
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
    prepareSession();
}

void PostgresStore::backupTo(const QString&) {
    throw DatabaseError(QStringLiteral("Таблицы хранятся в базе данных «%1» на сервере PostgreSQL; копию "
                                       "их делает администратор сервера (например, командой pg_dump).")
                            .arg(shownName()));
}

QString PostgresStore::literal(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    char* escaped = PQescapeLiteral(connection.get(), utf8.constData(), size_t(utf8.size()));
    if (!escaped) {
        throw DatabaseError(failureMessage(nullptr));
    }
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

void PostgresStore::execute(const QString& sql) {
    PostgresStatement statement(*this, sql);
    while (statement.step()) {
    }
}

bool PostgresStore::signIn(const QString& login, const QString& password) {
    // An empty name would make libpq log in as this PC's default user, an empty password would make it
    // look the password up in this PC's password file: neither is the teacher proving who they are.
    if (login.isEmpty() || password.isEmpty()) {
        return false;
    }
    Attempt attempt = connectTo(connectionText, teacherRole(login).toUtf8(), password.toUtf8());
    if (attempt.tlsRefused()) {
        throw DatabaseError(tlsMessage(attempt.connection.get()));
    }
    if (const Refusal refusal = refusalOf(attempt, connectionText); refusal != Refusal::None) {
        throw DatabaseError(refusalMessage(refusal, attempt.connection.get()));
    }
    const bool made = attempt.made();
    std::unique_ptr<pg_conn, Closer> teacher(attempt.connection.release());
    if (!made || !limitStatements(teacher.get())) {
        // The server refused the role or its password if it still answers this session.
        Result alive(PQexec(liveConnection(), "SELECT 1"));
        if (!alive || PQresultStatus(alive.get()) != PGRES_TUPLES_OK) {
            throw DatabaseError(failureMessage(alive.get()));
        }
        return false;
    }
    if (!PQconnectionUsedPassword(teacher.get())) {
        throw DatabaseError(
            QStringLiteral("Сервер базы данных «%1» впустил роль «%2», не проверив пароль. Настройте "
                           "на сервере вход по паролю (scram-sha-256 в pg_hba.conf) для ролей "
                           "преподавателей.")
                .arg(shownName(), teacherRole(login)));
    }
    Result member(PQexec(teacher.get(), ("SELECT pg_has_role(current_user, " +
                                         literal(teachersRole()).toUtf8() + ", 'MEMBER')")
                                            .constData()));
    if (!member || PQresultStatus(member.get()) != PGRES_TUPLES_OK || PQntuples(member.get()) != 1 ||
        qstrcmp(PQgetvalue(member.get(), 0, 0), "t") != 0) {
        return false;
    }
    PQsetNoticeProcessor(teacher.get(), ignoreNotice, nullptr);
    connection = std::move(teacher);
    prepared.clear();
    signedIn = true;
    prepareSession();
    return true;
}

// The results window's scratch table vremen is one per client: a temporary table of the session, made
// like the course's own (which stays empty), so that two teachers' windows never see each other's rows.
void PostgresStore::prepareSession() {
    PostgresStatement made(*this, QStringLiteral("SELECT 1 FROM pg_class WHERE relname = 'vremen' AND "
                                                 "relnamespace = pg_my_temp_schema()"));
    if (made.step()) {
        return;
    }
    PostgresStatement course(*this,
                             QStringLiteral("SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON "
                                            "n.oid = c.relnamespace WHERE c.oid = to_regclass('vremen')"));
    if (!course.step()) {
        return;
    }
    execute(QStringLiteral("CREATE TEMPORARY TABLE vremen (LIKE %1.vremen INCLUDING ALL)")
                .arg(Sql::quoted(course.text(0))));
}

QString PostgresStore::labConnection() const {
    std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(connectionText.toUtf8().constData(), nullptr));
    QStringList parts;
    for (const PQconninfoOption* option = options ? options.get() : nullptr; option && option->keyword;
         ++option) {
        if (!option->val || !*option->val || qstrcmp(option->keyword, "user") == 0 ||
            qstrcmp(option->keyword, "password") == 0) {
            continue;
        }
        QString value = QString::fromUtf8(option->val);
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        parts << QString::fromUtf8(option->keyword) + QStringLiteral("='") + value + QLatin1Char('\'');
    }
    if (!connectionText.contains(QStringLiteral("dbname")) && !connectionText.contains(QLatin1Char('/'))) {
        parts << QStringLiteral("dbname='%1'").arg(QString::fromUtf8(PQdb(connection.get())));
    }
    parts << QStringLiteral("user='%1'").arg(labRole());
    return parts.join(QLatin1Char(' '));
}

QString PostgresStore::networkAdvice() {
    PostgresStatement tls(*this, QStringLiteral("SELECT current_setting('ssl')"));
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
    PostgresStore opened(connectionText);
    connection = std::move(opened.connection);
    prepared.clear();
    signedIn = false;
    prepareSession();
}

bool larventaReadServerConnectionFile(const QString& path, QString& connection, QString& error) {
    return libraryEntry::answer(error, [&] { connection = PostgresStore::readConnectionFile(path); });
}

bool larventaOpenServerStore(const QString& connection, ServerStore::Tables tables,
                             ServerStore::Sharing sharing, std::shared_ptr<ServerStore>& opened,
                             QString& error) {
    return libraryEntry::answer(error, [&] { opened = PostgresStore::open(connection, tables, sharing); });
}
