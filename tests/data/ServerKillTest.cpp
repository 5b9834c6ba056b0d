#include "data/Database.h"
#include "support/TestDirectory.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

void serverControl(const char* action) {
    const QString command =
        QStringLiteral("%1 -D '%2' -l '%3' -w -m immediate %4")
            .arg(qEnvironmentVariable("LARVENTA_PG_CTL"), qEnvironmentVariable("LARVENTA_PG_DATA"),
                 qEnvironmentVariable("LARVENTA_PG_LOG"), QLatin1String(action));
    QProcess control;
    control.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!control.waitForFinished(60000) || control.exitCode() != 0) {
        throw std::runtime_error("pg_ctl " + std::string(action) +
                                 " failed: " + control.readAllStandardError().toStdString());
    }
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
    qint64 posts = 0;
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
                        inserted[words[1].toLongLong()] = words[2].toLongLong();
                    }
                }
            }
        }
        serverControl("start");
        const std::unique_ptr<Database> database = folder.separateConnection();
        std::map<qint64, QString> stored;
        Statement rows = database->prepare(QStringLiteral("SELECT id, vopros, \"A\" FROM test"));
        while (rows.step()) {
            const QString question = rows.text(1);
            ASSERT_TRUE(question.startsWith(QStringLiteral("Вопрос "))) << question.toStdString();
            ASSERT_GE(rows.text(2).toLongLong(), question.mid(7).toLongLong()) << "a row written whole";
            stored[rows.integer(0)] = question;
        }
        for (const auto& [id, value] : inserted) {
            ASSERT_TRUE(stored.count(id))
                << "reported question " << id << " is lost after stop " << round + 1;
            ASSERT_EQ(stored[id], QStringLiteral("Вопрос %1").arg(value)) << id;
        }
    }
    EXPECT_GT(posts, 0);
    std::cout << rounds << " immediate stops under " << clients << " clients, " << posts
              << " reported posts, all of them kept\n";
}

} // namespace
