/*
 * Stops and starts the PostgreSQL test server while a Database and its cursor stay open, then
 * checks what the next post through that same cursor does. One test posts while the server is down
 * and again once it is back; the other restarts it between posts and expects no error. Both finish
 * by reading the table through a separate connection, so they judge what the server stored and not
 * what the cursor shows.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "tests/support/TestDirectory.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The test server stopped and started again under a session of the program.
class ServerFaultOnPostgreSQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testServerControllable()) {
            GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
        }
        folder.emplace(StoreKind::PostgreSQL);
        folder->addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая")});
    }
    // Runs after a failed assertion too, so a test that ends early does not leave the server down
    // for the next one. The folder is a member and is destroyed later, with the server up again.
    void TearDown() override {
        if (stopped) {
            serverControl("start");
        }
    }
    void serverControl(const char* action) {
        controlTestServer(action);
        stopped = qstrcmp(action, "stop") == 0;
    }
    // Gives the error's message, or an empty string when the action succeeds. Exceptions other
    // than DatabaseError pass through and fail the test.
    static QString failure(const std::function<void()>& action) {
        try {
            action();
            return {};
        } catch (const DatabaseError& error) {
            return error.message();
        }
    }

    // Optional because SetUp may skip before there is a server to make the folder on.
    std::optional<TestDirectory> folder;
    bool stopped = false;
};

TEST_F(ServerFaultOnPostgreSQLTest, TheNextActionSaysTheServerIsGoneAndWorksAgainOnceItIsBack) {
    Database database(databaseFileName);
    TableCursor lectures(database, QStringLiteral("lection"));
    EXPECT_EQ(lectures.fieldText(QStringLiteral("lection")), QStringLiteral("Первая"));
    serverControl("stop");

    const auto add = [&](const QString& title) {
        lectures.insert();
        lectures.setFieldText(QStringLiteral("lection"), title);
        lectures.post();
    };
    // The first attempt meets the loss of the connection, the second starts with it already lost;
    // both must give the same advice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString message = failure([&] { add(QStringLiteral("Пока сервера нет")); });
        EXPECT_TRUE(message.contains(QStringLiteral("Нет связи с сервером базы данных")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("повторите"))) << message.toStdString();
        // Drops the record the failed attempt was filling, so the next one begins with its own
        // insert.
        lectures.cancel();
    }

    serverControl("start");
    EXPECT_NO_THROW(add(QStringLiteral("Третья")));
    EXPECT_NO_THROW(lectures.first());
    const std::unique_ptr<Database> other = folder->separateConnection();
    Statement titles = other->prepare(QStringLiteral("SELECT lection FROM lection ORDER BY id"));
    QStringList stored;
    while (titles.step()) {
        stored << titles.text(0);
    }
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}))
        << "nothing of the failed posts was written";
}

// A server restarted while the program was idle: the first action afterwards works, on a connection
// opened again, without a message.
TEST_F(ServerFaultOnPostgreSQLTest, AServerRestartedWhileIdleIsReachedAgainAtTheNextAction) {
    Database database(databaseFileName);
    TableCursor lectures(database, QStringLiteral("lection"));
    EXPECT_EQ(lectures.fieldText(QStringLiteral("lection")), QStringLiteral("Первая"));
    for (const char* stopMode : {"fast", "immediate"}) {
        SCOPED_TRACE(stopMode);
        // serverControl takes no stop mode, so this calls controlTestServer directly and sets the
        // flag by hand, keeping TearDown able to start the server if the test ends here.
        controlTestServer("stop", stopMode);
        stopped = true;
        serverControl("start");
        EXPECT_EQ(failure([&] {
                      lectures.insert();
                      lectures.setFieldText(QStringLiteral("lection"), QString::fromUtf8(stopMode));
                      lectures.post();
                  }),
                  QString());
    }
    const std::unique_ptr<Database> other = folder->separateConnection();
    Statement count = other->prepare(QStringLiteral("SELECT count(*) FROM lection"));
    ASSERT_TRUE(count.step());
    // Two lectures from SetUp and one for each stop mode: a lost post would give 3, one written
    // twice 5.
    EXPECT_EQ(count.integer(0), 4);
}

} // namespace
