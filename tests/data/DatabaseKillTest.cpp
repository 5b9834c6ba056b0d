#include "data/Database.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {

// What the poster printed: the value it wrote, by question id. A change it did not live to report may
// have landed after any report, so a reported value is a floor for what is stored.
struct Reported {
    std::map<qint64, qint64> inserted;
    std::map<qint64, qint64> updated;
    qint64 posts = 0;

    void read(const QByteArray& output) {
        // Only whole lines: the kill may cut the last one.
        const qsizetype end = output.lastIndexOf('\n');
        for (const QByteArray& line : output.left(end + 1).split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 3) {
                continue;
            }
            const qint64 id = words[1].toLongLong();
            const qint64 value = words[2].toLongLong();
            (words[0] == "insert" ? inserted : updated)[id] = value;
            ++posts;
        }
    }
};

// A post is a transaction: a process killed at any moment of it, even while it writes the journal or
// the file, leaves a database whose next opening rolls the unfinished one back. Every post the child
// saw finished is there, and nothing else is torn.
TEST(DatabaseKillTest, APosterKilledAtRandomMomentsLosesNoReportedPostAndLeavesTheFileWhole) {
    // A short run here; scripts/kill-test.sh sets LARVENTA_KILLS for a long one.
    const int rounds = qEnvironmentVariableIsSet("LARVENTA_KILLS")
                           ? std::max(1, qEnvironmentVariableIntValue("LARVENTA_KILLS"))
                           : 25;
    TestDirectory folder;
    folder.closeDatabase();
    QRandomGenerator random(20261221);
    Reported reported;
    int killedInTransaction = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess poster;
        poster.start(QStringLiteral(DATABASE_POSTER),
                     {folder.path(), QString::number(qint64(round) * 100'000'000 + 1)});
        ASSERT_TRUE(poster.waitForStarted(10000));
        QThread::usleep(random.bounded(60000));
        ASSERT_EQ(poster.state(), QProcess::Running) << poster.readAllStandardError().toStdString();
        poster.kill();
        ASSERT_TRUE(poster.waitForFinished(10000));
        reported.read(poster.readAllStandardOutput());
        killedInTransaction += QFile::exists(folder.file(QStringLiteral("base.mdb-journal"))) ? 1 : 0;

        Database database(databaseFileName);
        Statement check = database.prepare(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.step());
        ASSERT_EQ(check.text(0), QStringLiteral("ok")) << "after kill " << round + 1;
        // Each row as the poster wrote it: "Вопрос N" with N in A, or a larger number once changed.
        std::map<qint64, std::pair<QString, qint64>> stored;
        Statement rows = database.prepare(QStringLiteral("SELECT id, vopros, A, otvet FROM test"));
        while (rows.step()) {
            const QString question = rows.text(1);
            const qint64 value = rows.text(2).toLongLong();
            ASSERT_TRUE(question.startsWith(QStringLiteral("Вопрос "))) << question.toStdString();
            ASSERT_GE(value, question.mid(7).toLongLong()) << "a row written whole";
            ASSERT_EQ(rows.text(3), QStringLiteral("A"));
            stored[rows.integer(0)] = {question, value};
        }
        for (const auto& [id, value] : reported.inserted) {
            ASSERT_TRUE(stored.count(id))
                << "reported question " << id << " is lost after kill " << round + 1;
            ASSERT_EQ(stored[id].first, QStringLiteral("Вопрос %1").arg(value)) << id;
        }
        for (const auto& [id, value] : reported.updated) {
            ASSERT_TRUE(stored.count(id)) << id;
            ASSERT_GE(stored[id].second, value) << "the reported change of question " << id << " is lost";
        }
    }
    EXPECT_GT(reported.posts, 0);
    std::cout << rounds << " kills, " << killedInTransaction << " of them inside a transaction, "
              << reported.posts << " reported posts, all of them kept\n";
}

} // namespace
