#include "data/Database.h"
#include "tests/support/TestDirectory.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

void serverControl(const char* action) {
    controlTestServer(action, "immediate");
}

// The server stopped at once (pg_ctl stop -m immediate, as a crash does) while several clients post
// through table cursors: after every restart each post a client saw finished is there, whole.
TEST(ServerKillOnPostgreSQLTest, AServerStoppedAtRandomMomentsLosesNoReportedPost) {
    if (!testServerGiven() || qEnvironmentVariableIsEmpty("LARVENTA_PG_CTL")) {
        GTEST_SKIP() << "no PostgreSQL test server given: run under scripts/with-postgres.sh";
    }
    // A short run here; scripts/kill-test.sh --postgres sets LARVENTA_KILLS for a long one.
    const int rounds = qEnvironmentVariableIsSet("LARVENTA_KILLS")
                           ? std::max(1, qEnvironmentVariableIntValue("LARVENTA_KILLS"))
                           : 5;
    constexpr int clients = 4;
    TestDirectory folder(StoreKind::PostgreSQL);
    folder.closeDatabase();
    QRandomGenerator random(20261221);
    std::map<qint64, qint64> inserted;
    std::map<qint64, qint64> thisRound;
    qint64 posts = 0;
    // Each reported insert is there, whole: "Вопрос N" and its answer (the clients change A of the first
    // ten questions in turn, so A holds any client's number).
    const auto check = [&](const std::map<qint64, qint64>& reported, int afterStop) {
        const std::unique_ptr<Database> database = folder.separateConnection();
        Statement row = database->prepare(QStringLiteral("SELECT vopros, otvet FROM test WHERE id = ?1"));
        for (const auto& [id, value] : reported) {
            row.reset();
            row.bindInteger(1, id);
            ASSERT_TRUE(row.step()) << "reported question " << id << " is lost after stop " << afterStop;
            ASSERT_EQ(row.text(0), QStringLiteral("Вопрос %1").arg(value)) << id;
            ASSERT_EQ(row.text(1), QStringLiteral("A")) << "a row written whole";
        }
    };
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> posters;
        for (int client = 0; client < clients; ++client) {
            auto& poster = posters.emplace_back(std::make_unique<QProcess>());
            poster->start(
                QStringLiteral(DATABASE_POSTER),
                {folder.path(), QString::number(qint64(round) * 100'000'000 + client * 10'000'000 + 1)});
            ASSERT_TRUE(poster->waitForStarted(10000));
        }
        QThread::usleep(200000 + random.bounded(300000));
        serverControl("stop");
        for (auto& poster : posters) {
            if (!poster->waitForFinished(20000)) {
                poster->kill();
                poster->waitForFinished(10000);
                ADD_FAILURE() << "a client went on without its server";
            }
            const QByteArray output = poster->readAllStandardOutput();
            const qsizetype end = output.lastIndexOf('\n');
            for (const QByteArray& line : output.left(end + 1).split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.size() == 3) {
                    ++posts;
                    if (words[0] == "insert") {
                        thisRound[words[1].toLongLong()] = words[2].toLongLong();
                    }
                }
            }
        }
        serverControl("start");
        // This round's posts at once; every earlier one again at the end.
        check(thisRound, round + 1);
        if (HasFatalFailure()) {
            return;
        }
        inserted.insert(thisRound.begin(), thisRound.end());
        thisRound.clear();
    }
    check(inserted, rounds);
    EXPECT_GT(posts, 0);
    std::cout << rounds << " immediate stops under " << clients << " clients, " << posts
              << " reported posts, all of them kept\n";
}

} // namespace
