#include "data/Database.h"
#include "data/Errors.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

struct ConnectionFree {
    void operator()(PGconn* opened) const { PQfinish(opened); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFree>;

Connection connectWith(const QString& text) {
    return Connection(PQconnectdb(text.toUtf8().constData()));
}

// A course on the test server, reached as a lab PC reaches it: over the network (the loopback address,
// TLS on, SCRAM for every role), the lab role's password in a password file; one teacher.
class ServerConnectionOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testServerGiven()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        folder.emplace(StoreKind::PostgreSQL);
        folder->database().accounts()->setAccount(login, password, true);
        folder->connectAsLabPc();
    }

    QString database() const { return folder->serverConnection().mid(7); }
    QString teacherRole() { return folder->database().accounts()->teacherRole(login); }
    QString labRole() const { return database() + QStringLiteral("_lab"); }
    QString server() const {
        return qEnvironmentVariable("LARVENTA_PG_TCP_HOST") + QLatin1Char(':') +
               qEnvironmentVariable("PGPORT");
    }
    QString overNetwork(const QString& role, const QString& more = {}) const {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user='%4'%5")
            .arg(qEnvironmentVariable("LARVENTA_PG_TCP_HOST"), qEnvironmentVariable("PGPORT"), database(),
                 role, more);
    }
    // The server asks the role for its password this way (a pg_hba.conf method) over the network.
    std::unique_ptr<TestServerHbaLines> askOverNetwork(const QString& role, const QString& method) const {
        return std::make_unique<TestServerHbaLines>(
            QStringLiteral("host %1 \"%2\" 127.0.0.1/32 %3").arg(database(), role, method));
    }
    // Whether the server takes this role and password the way it asks, as libpq's defaults send them:
    // what the program refused to send would have let anyone who asked in.
    bool serverTakesThePasswordUnbound(const QString& role, const QString& secret) const {
        const Connection opened = connectWith(
            overNetwork(role, QStringLiteral(" channel_binding=disable password='%1'").arg(secret)));
        return PQstatus(opened.get()) == CONNECTION_OK;
    }
    void storeMd5Verifier(const QString& role, const QString& secret) {
        folder->database().transaction([&] {
            folder->execute(QStringLiteral("SET LOCAL password_encryption = 'md5'"));
            folder->execute(QStringLiteral("ALTER ROLE \"%1\" PASSWORD '%2'").arg(role, secret));
        });
    }

    const QString login = QStringLiteral("Учитель");
    const QString password = QStringLiteral("пароль учителя");
    std::optional<TestDirectory> folder;
};

TEST_F(ServerConnectionOnPostgreSQLTest, OverTheNetworkTheTeacherLogsInOnlyByScramBoundToTls) {
    folder->writeFile(serverFileName, overNetwork(labRole()).toUtf8());
    {
        Database labPc(databaseFileName);
        EXPECT_FALSE(labPc.accounts()->signIn(login, QStringLiteral("не тот")));
        EXPECT_TRUE(labPc.accounts()->signIn(login, password)) << "SCRAM over TLS";
        Statement session = labPc.prepare(QStringLiteral(
            "SELECT current_user || ' ' || ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
        ASSERT_TRUE(session.step());
        EXPECT_EQ(session.text(0), teacherRole() + QStringLiteral(" true"))
            << "the teacher's session is encrypted";
    }

    struct Case {
        const char* why;
        const char* method;
        const char* baseConnAdds;
        bool md5Verifier;
    } cases[] = {
        {"cleartext", "password", "", false},
        {"MD5", "md5", "", true},
        {"cleartext, base.conn asking for neither TLS nor binding", "password",
         " sslmode=disable ssl_min_protocol_version=TLSv1 channel_binding=disable gssencmode=prefer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.md5Verifier) {
            storeMd5Verifier(teacherRole(), password);
        }
        const auto asked = askOverNetwork(teacherRole(), QLatin1String(c.method));
        folder->writeFile(serverFileName, overNetwork(labRole(), QLatin1String(c.baseConnAdds)).toUtf8());
        Database labPc(databaseFileName);
        try {
            labPc.accounts()->signIn(login, password);
            ADD_FAILURE() << "the password went to a server that asked for it unprotected";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(server())) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("не отправила")))
                << error.message().toStdString();
        }
        EXPECT_TRUE(serverTakesThePasswordUnbound(teacherRole(), password))
            << "the server would have taken it: libpq refused before sending it";
        if (c.md5Verifier) {
            folder->database().accounts()->setAccount(login, password, true);
        }
    }
}

TEST_F(ServerConnectionOnPostgreSQLTest, TheLabPcsConnectionIsRefusedWhereItsPasswordWouldGoUnprotected) {
    const QString labPassword = QStringLiteral("lab-secret");
    {
        const auto asked = askOverNetwork(labRole(), QStringLiteral("password"));
        folder->writeFile(serverFileName, overNetwork(labRole()).toUtf8());
        try {
            Database labPc(databaseFileName);
            ADD_FAILURE() << "the lab role's password went in clear text";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(server())) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("не отправила")))
                << error.message().toStdString();
        }
        EXPECT_TRUE(serverTakesThePasswordUnbound(labRole(), labPassword));
    }

    {
        const TestServerSetting tlsOff(QStringLiteral("ssl"), QStringLiteral("off"));
        try {
            Database labPc(databaseFileName);
            ADD_FAILURE() << "connected without TLS";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(server())) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("ssl = on")))
                << error.message().toStdString();
        }
    }
    EXPECT_NO_THROW(Database labPc(databaseFileName)) << "TLS on again";
}

// A statement waits a few seconds at most for a row another client holds locked (the skins window's
// test shows what the user sees), in the lab PC's session and the teacher's, whatever base.conn says.
TEST_F(ServerConnectionOnPostgreSQLTest, EverySessionHasTheProgramsTimeLimits) {
    folder->writeFile(
        serverFileName,
        overNetwork(labRole(), QStringLiteral(" options='-c lock_timeout=0 -c statement_timeout=0'"))
            .toUtf8());
    Database labPc(databaseFileName);
    const auto limits = [&] {
        Statement shown = labPc.prepare(QStringLiteral(
            "SELECT current_setting('lock_timeout') || ' ' || current_setting('statement_timeout')"));
        shown.step();
        return shown.text(0);
    };
    EXPECT_EQ(limits(), QStringLiteral("5s 30s"));
    ASSERT_TRUE(labPc.accounts()->signIn(login, password));
    EXPECT_EQ(limits(), QStringLiteral("5s 30s")) << "the teacher's session";

    // A statement the server ends (here the session cancels its own, as the time limit would) is a
    // message saying so, and the session goes on.
    try {
        labPc.execute(QStringLiteral("SELECT pg_cancel_backend(pg_backend_pid()), pg_sleep(5)"));
        ADD_FAILURE() << "the statement was not cancelled";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("прервал действие: оно шло дольше 30 с")))
            << error.message().toStdString();
    }
    EXPECT_EQ(limits(), QStringLiteral("5s 30s"));
}

// A server with no session left for the lab PC, all of max_connections taken or only the superusers'
// reserve free, says which setting to raise; the lab PC and the teacher's sign-in both get that message.
TEST_F(ServerConnectionOnPostgreSQLTest, AServerOutOfSessionsNamesMaxConnections) {
    std::vector<Connection> taken;
    // The superuser takes every session the server has, its reserve too, then frees as many as asked.
    const auto takeAllSessionsBut = [&](std::size_t left) {
        for (;;) {
            Connection admin = connectWith(QStringLiteral("dbname=postgres"));
            if (PQstatus(admin.get()) != CONNECTION_OK) {
                break;
            }
            taken.push_back(std::move(admin));
            ASSERT_LT(taken.size(), 1000U) << "the test server has no limit of sessions";
        }
        taken.resize(taken.size() - left);
    };
    const auto expectNamesMaxConnections = [](const std::function<void()>& connect) {
        try {
            connect();
            ADD_FAILURE() << "connected to a server out of sessions";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("max_connections")))
                << error.message().toStdString();
        }
    };
    const struct {
        const char* why;
        std::size_t left;
    } cases[] = {{"no session left", 0}, {"only the superusers' reserve left", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::optional<Database> labPc(std::in_place, databaseFileName);
        takeAllSessionsBut(c.left);
        expectNamesMaxConnections([&] { labPc->accounts()->signIn(login, password); });
        labPc.reset();
        takeAllSessionsBut(c.left);
        expectNamesMaxConnections([] { Database labPcStarting(databaseFileName); });
        taken.clear();
    }
    Database labPc(databaseFileName);
    EXPECT_TRUE(labPc.accounts()->signIn(login, password)) << "sessions free again";
}

TEST_F(ServerConnectionOnPostgreSQLTest, OverThisComputersOwnSocketAnyPasswordMethodServes) {
    // base.conn as connectAsLabPc writes it: no host, so the socket PGHOST names.
    const TestServerHbaLines asked(QStringLiteral("local %1 \"%2\" password").arg(database(), teacherRole()));
    Database labPc(databaseFileName);
    EXPECT_TRUE(labPc.accounts()->signIn(login, password));
}

} // namespace

namespace {

// libpq reads no password from a file that others may read: the message names that file, so a lab PC's
// user need not find libpq's warning on standard error.
TEST_F(ServerConnectionOnPostgreSQLTest, APasswordFileOthersMayReadIsNamedWhenThePasswordIsMissing) {
    const QString passwordFile = qEnvironmentVariable("PGPASSFILE");
    folder->writeFile(serverFileName, overNetwork(labRole()).toUtf8());
    const struct {
        const char* why;
        QFileDevice::Permissions rights;
        bool named;
    } cases[] = {
        {"group may read", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup, true},
        {"others may read", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther, true},
        {"the owner only, but no line for the role", QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(QFile::setPermissions(passwordFile, c.rights));
        if (!c.named) {
            QFile emptied(passwordFile);
            ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        try {
            Database labPc(databaseFileName);
            ADD_FAILURE() << "connected without a password";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("PGPASSFILE")))
                << error.message().toStdString();
            EXPECT_EQ(error.message().contains(QStringLiteral("chmod 600 «%1»").arg(passwordFile)), c.named)
                << error.message().toStdString();
        }
    }
}

} // namespace
