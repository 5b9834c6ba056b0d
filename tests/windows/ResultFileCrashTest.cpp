#include "support/TestDirectory.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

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

} // namespace
