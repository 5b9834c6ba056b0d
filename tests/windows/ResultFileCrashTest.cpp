#include "tests/support/TestDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

// The temporary files of writes that were under way when the writer died.
int unfinishedWrites(const TestDirectory& folder) {
    return int(QDir(folder.file(QStringLiteral("usersfile")))
                   .entryList({QStringLiteral(".larventa-*.tmp")}, QDir::Files | QDir::Hidden)
                   .size());
}

// A result file is replaced atomically: killing the writer at any moment leaves every file whole.
TEST(ResultFileCrashTest, AWriterKilledAtRandomMomentsNeverLeavesATornFile) {
    TestDirectory folder;
    folder.addQuestions(60);
    folder.closeDatabase();
    QRandomGenerator random(20261220);
    int killed = 0;
    int killedWhileWriting = 0;
    for (int run = 0; run < 40; ++run) {
        const int unfinishedBefore = unfinishedWrites(folder);
        QProcess writer;
        writer.start(QStringLiteral(ATTEMPT_WRITER), {folder.path()});
        ASSERT_TRUE(writer.waitForStarted(10000));
        ASSERT_TRUE(writer.waitForReadyRead(20000)) << "the writer did not start its attempts";
        QThread::usleep(1000 + random.bounded(150000));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        writer.kill();
        writer.waitForFinished(10000);
        ++killed;
        // A write under way at the kill leaves its temporary file beside the result file.
        if (unfinishedWrites(folder) > unfinishedBefore) {
            ++killedWhileWriting;
        }
    }
    EXPECT_EQ(killed, 40);
    EXPECT_GE(killedWhileWriting, 3) << "too few kills landed while a result file was being written";
    std::cout << killedWhileWriting << " of " << killed << " kills landed during a write\n";

    const QFileInfoList files =
        QDir(folder.file(QStringLiteral("usersfile"))).entryInfoList({QStringLiteral("*.dat")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype lines = bytes.count("\r\n");
        EXPECT_TRUE(lines == 43 || lines == 47) << info.fileName().toStdString() << ": " << lines << " lines";
        EXPECT_TRUE(bytes.endsWith("\r\n")) << info.fileName().toStdString();
        EXPECT_EQ(bytes.count('\n'), lines) << "no bare line feeds";
    }
}

// Two takers of one name on two instances in one working directory, as in a lab on a shared folder:
// each attempt's end writes its own lines and summary whole, so the file is always one attempt's,
// open or scored, and never gets a second summary.
TEST(ResultFileCrashTest, TwoAttemptsUnderOneNameAtOnceLeaveOnly43Or47Lines) {
    TestDirectory folder;
    folder.addQuestions(60);
    folder.closeDatabase();
    constexpr int rounds = 100;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int writer = 0; writer < 2; ++writer) {
        auto& process = writers.emplace_back(std::make_unique<QProcess>());
        process->start(QStringLiteral(ATTEMPT_WRITER),
                       {folder.path(), QString::number(rounds), QStringLiteral("Тёзкин")});
        ASSERT_TRUE(process->waitForStarted(10000));
    }
    const QString path = folder.file(QStringLiteral("usersfile/Тёзкин Один.dat"));
    std::map<qsizetype, int> seen;
    qsizetype last = 0;
    const auto look = [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            last = file.readAll().count("\r\n");
            ++seen[last];
        }
    };
    const auto running = [&] {
        return std::any_of(writers.begin(), writers.end(),
                           [](const auto& process) { return process->state() != QProcess::NotRunning; });
    };
    QElapsedTimer waited;
    waited.start();
    while (running() && waited.elapsed() < 240000) {
        look();
        for (auto& process : writers) {
            process->waitForFinished(1);
        }
    }
    look();
    for (auto& process : writers) {
        ASSERT_TRUE(process->state() == QProcess::NotRunning || process->waitForFinished(10000))
            << "a writer did not end";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    std::string counts;
    for (const auto& [lines, times] : seen) {
        counts += std::to_string(lines) + " lines: " + std::to_string(times) + " times; ";
        EXPECT_TRUE(lines == 43 || lines == 47) << lines << " lines seen " << times << " times";
    }
    std::cout << counts << "\n";
    EXPECT_EQ(last, 47) << "the last attempt to end left its summary";
}

} // namespace
