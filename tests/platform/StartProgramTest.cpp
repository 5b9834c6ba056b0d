/*
 * Checks that startProgram reports a missing batch file as false and runs an existing one as a
 * shell script in the current directory. The directory and PATH belong to the whole process, so
 * the test puts both back as its last steps.
 */
#include "platform/RealServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StartProgramTest,
     TheBatchFileOfTheCurrentDirectoryRunsAsAShellScriptAndAMissingOneIsReportedAsNotFound) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // No terminal on the path: the script runs on its own.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/usr/bin:/bin");
    RealServices services;
    EXPECT_FALSE(services.startProgram(QStringLiteral("backup_creator.bat")));
    QFile script(QDir(folder.path()).filePath(QStringLiteral("backup_creator.bat")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("echo \"$PWD\" > started.txt\n");
    script.close();
    EXPECT_TRUE(services.startProgram(QStringLiteral("backup_creator.bat")));
    const QString marker = QDir(folder.path()).filePath(QStringLiteral("started.txt"));
    // The script runs apart from the test, so its marker is polled. The shell creates the file
    // before echo fills it, hence the wait for a size above zero.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(marker).size() > 0; }, 5000));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(), QDir(folder.path()).canonicalPath())
        << "the script runs in the working directory";
    qputenv("PATH", path);
    QDir::setCurrent(previous);
}

} // namespace
