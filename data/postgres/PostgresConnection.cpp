#include "data/postgres/PostgresConnection.h"

#include "data/Errors.h"
#include "data/postgres/PostgresResult.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <utility>
#include <vector>

namespace {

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

} // namespace

namespace PostgresConnection {

QString serverOf(const PGconn* opened) {
    const QString host = QString::fromUtf8(PQhost(opened));
    return (host.isEmpty() ? QStringLiteral("localhost") : QDir::toNativeSeparators(host)) +
           QLatin1Char(':') + QString::fromUtf8(PQport(opened));
}

// Whether the role's password is sent is the program's to say, never the text's or the environment's:
// the settings below come after the text (which libpq reads from dbname), so theirs win. Over the
// network the password goes only over TLS and only in a SCRAM exchange bound to that TLS channel, so
// libpq refuses a server that asks for it in clear text or as MD5, and a relay in the middle (which
// would need a TLS channel of its own to each side) cannot finish the exchange. A server on this
// computer's own Unix socket is reached without TLS, and there channel binding cannot be had.
Attempt connectTo(const QString& text, const QByteArray& user, const QByteArray& password,
                  bool channelBinding) {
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

// libpq keeps no SQLSTATE of a refused connection, only the server's text; the suite's servers and a
// server left at its default messages write these.
bool outOfSessions(const PGconn* refused) {
    const QByteArray reason(PQerrorMessage(refused));
    return reason.contains("too many clients already") ||
           reason.contains("remaining connection slots are reserved");
}

QString outOfSessionsMessage(const PGconn* refused) {
    return QStringLiteral(
               "Сервер базы данных %1 не принял соединение: все его соединения заняты (их число задаёт "
               "параметр max_connections в postgresql.conf). Каждая запущенная программа держит одно "
               "соединение всё время, пока открыта. Увеличьте на сервере max_connections (не меньше "
               "числа компьютеров всех классов, которые работают с ним одновременно, и ещё с запасом) "
               "и перезапустите сервер; затем запустите программу снова.")
        .arg(serverOf(refused));
}

bool limitStatements(PGconn* opened) {
    const QByteArray set = QStringLiteral("SET lock_timeout = '%1s'; SET statement_timeout = '%2s'")
                               .arg(lockWaitSeconds)
                               .arg(statementSeconds)
                               .toUtf8();
    Result done(PQexec(opened, set.constData()));
    return done && PQresultStatus(done.get()) == PGRES_COMMAND_OK;
}

QString readConnectionFile(const QString& path) {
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

void checkConnectionText(const QString& connection, const QString& file) {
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

QString withUser(const QString& connection, const QString& database, const QString& user,
                 const QString& host) {
    std::unique_ptr<PQconninfoOption, OptionsFree> options(
        PQconninfoParse(connection.toUtf8().constData(), nullptr));
    const auto quotedValue = [](QString value) {
        value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QStringLiteral("'") + value + QLatin1Char('\'');
    };
    QStringList parts;
    for (const PQconninfoOption* option = options ? options.get() : nullptr; option && option->keyword;
         ++option) {
        if (!option->val || !*option->val || qstrcmp(option->keyword, "user") == 0 ||
            qstrcmp(option->keyword, "password") == 0) {
            continue;
        }
        const bool hostOption =
            qstrcmp(option->keyword, "host") == 0 || qstrcmp(option->keyword, "hostaddr") == 0;
        if (hostOption && !host.isEmpty()) {
            continue;
        }
        parts << QString::fromUtf8(option->keyword) + QLatin1Char('=') +
                     quotedValue(QString::fromUtf8(option->val));
    }
    if (!host.isEmpty()) {
        parts << QStringLiteral("host=") + quotedValue(host);
    }
    if (!connection.contains(QStringLiteral("dbname")) && !connection.contains(QLatin1Char('/'))) {
        parts << QStringLiteral("dbname='%1'").arg(database);
    }
    parts << QStringLiteral("user='%1'").arg(user);
    return parts.join(QLatin1Char(' '));
}

} // namespace PostgresConnection
