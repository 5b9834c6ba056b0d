/*
 * Starts a shell script through RealServices with its text already in hand, and judges the outcome
 * by a file the script leaves in the working directory.
 */
#include "platform/RealServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StartProgramTest, TheCheckedScriptRunsAsItsFileWouldInTheWorkingDirectoryAndTheFileIsNotReadAgain) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // No terminal on the path: the script runs on its own.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/usr/bin:/bin");
    RealServices services;
    QFile script(QDir(folder.path()).filePath(QStringLiteral("backup_creator.bat")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The file's own text differs from the text handed over below, so reading the file again would
    // put "changed since" in the marker.
    script.write("echo changed since > started.txt\n");
    script.close();
    services.startShellScript(QStringLiteral("backup_creator.bat"), "echo \"$PWD|$0\" > started.txt\n");
    const QString marker = QDir(folder.path()).filePath(QStringLiteral("started.txt"));
    // The shell creates the redirect target before echo fills it, so the wait is for content, not
    // for existence.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(marker).size() > 0; }, 5000));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(),
              QDir(folder.path()).canonicalPath() + QLatin1Char('|') +
                  QDir::current().absoluteFilePath(QStringLiteral("backup_creator.bat")))
        << "the text given runs in the working directory, its $0 naming the file";
    qputenv("PATH", path);
    QDir::setCurrent(previous);
}

} // namespace
