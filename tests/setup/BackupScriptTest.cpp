/*
 * Runs the backup script that the setup tool writes into a new working directory, and counts the
 * copies it makes. The first test starts the script in the ways a user or the program may start
 * it. The second controls which tools the script can find, through the tool that created the
 * directory and the PATH given to the shell. Both rely on a directory name that breaks careless
 * quoting.
 */
#include "course/BackupScript.h"
#include "SetupTool.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A working directory made by the given tool under a path with blanks, Cyrillic and a quote.
QString createCourse(const QTemporaryDir& parent, const QString& tool = QStringLiteral(LARVENTA_SETUP)) {
    ToolCall call;
    call.program = tool;
    // The blanks and the apostrophe in the name would split or end a shell word that was not
    // quoted properly.
    call.arguments = {QStringLiteral("create"), QDir(parent.path()).filePath(QStringLiteral("Курс «it's» 1")),
                      QStringLiteral("--admin"), QStringLiteral("admin")};
    // The tool reads this from its standard input, so the run does not wait for someone to type.
    call.input = QByteArrayLiteral("secret\n");
    const ToolRun run = runTool(call);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return call.arguments[1];
}

QStringList copiesIn(const QString& course) {
    return entriesOf(course + QStringLiteral("/backup"));
}

TEST(BackupScriptTest, TheScriptIsExecutableAndMakesACopyHoweverItIsStarted) {
    QTemporaryDir parent;
    const QString course = createCourse(parent);
    const QString script = course + QStringLiteral("/backup_creator.bat");
    // The last start below runs the file directly, which needs the executable bit.
    ASSERT_TRUE(QFileInfo(script).isExecutable());
    QFile written(script);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // This test program lies beside the tool, as the program does: the program runs what it wrote.
    EXPECT_EQ(text, BackupScript::text(BackupScript::setupToolBesideProgram()));

    // With "sh -c" the argument after the text becomes $0, so the script can find its directory
    // although it is not read from the file. The start from another directory shows that the copy
    // does not depend on where the caller stands.
    const struct {
        const char* how;
        QString program;
        QStringList arguments;
        QString workingDirectory;
    } starts[] = {
        {"with the text checked given to the shell, as the program starts it",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QString::fromUtf8(text), script},
         course},
        {"with the shell in the working directory",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("backup_creator.bat")},
         course},
        {"by its own path from another directory", script, {}, parent.path()},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.how);
        const QStringList before = copiesIn(course);
        ToolCall call;
        call.program = start.program;
        call.arguments = start.arguments;
        call.workingDirectory = start.workingDirectory;
        const ToolRun run = runTool(call);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("Копия данных создана: ") + course))
            << run.output.toStdString();
        const QStringList after = copiesIn(course);
        // Each start must add exactly one copy and keep those before it. These starts can fall
        // within the same second, so the names must not collide.
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const QString& copy : after) {
            EXPECT_TRUE(
                QFileInfo(course + QStringLiteral("/backup/") + copy + QStringLiteral("/base.mdb")).isFile());
        }
    }
}

// The script names the tool that wrote it by its absolute path, quoted for the shell, and falls back to
// the one on the path (an installed package) when that is gone.
TEST(BackupScriptTest, TheScriptRunsTheToolThatWroteItElseTheOneOnThePath) {
    QTemporaryDir parent;
    QTemporaryDir tools;
    // The tool's own path has a blank, Cyrillic letters and an apostrophe, as the script has to
    // quote it too.
    const QString ownCopy = tools.filePath(QStringLiteral("мои программы/it's/larventa-setup"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ownCopy).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LARVENTA_SETUP), ownCopy));
    const QString course = createCourse(parent, ownCopy);
    const QString toolOnPath =
        QFileInfo(QStringLiteral(LARVENTA_SETUP)).path() + QStringLiteral(":/usr/bin:/bin");

    // The order matters: the tool's copy is removed in the second case and stays gone for the
    // third. The folder tools.path() holds no tool directly, as the copy lies two levels below, so
    // a PATH of that folder alone finds neither a tool nor the system's usual commands.
    const struct {
        const char* what;
        bool keepOwnCopy;
        QString path;
        int exitCode;
        QString says;
    } cases[] = {
        {"its own tool, none on the path", true, tools.path(), 0, QStringLiteral("Копия данных создана")},
        {"its own tool gone, one on the path", false, toolOnPath, 0, QStringLiteral("Копия данных создана")},
        {"no tool anywhere", false, tools.path(), 127, QStringLiteral("Не найдена программа larventa-setup")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.keepOwnCopy) {
            QFile::remove(ownCopy);
        }
        const qsizetype before = copiesIn(course).size();
        ToolCall call;
        // The shell is named by its full path, so it starts whatever PATH the case sets.
        call.program = QStringLiteral("/bin/sh");
        call.arguments = {course + QStringLiteral("/backup_creator.bat")};
        call.environment.insert(QStringLiteral("PATH"), c.path);
        const ToolRun run = runTool(call);
        // The value 127 is the shell's usual exit code for a command that was not found.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_TRUE((run.output + run.errors).contains(c.says)) << (run.output + run.errors).toStdString();
        // A run that finds no tool must not leave a new folder among the copies.
        EXPECT_EQ(copiesIn(course).size(), before + (c.exitCode == 0 ? 1 : 0));
    }
}

} // namespace
