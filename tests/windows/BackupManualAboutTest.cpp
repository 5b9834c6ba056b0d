/*
 * Checks three things reached from the main window: the backup copy, the manual and the about
 * window. The copy can be started from the menu or from the prompt's «Да», and both routes must
 * run the setup tool's script or refuse with the same message. Nothing is really started: the
 * recording services keep the programs, scripts, messages and navigations, and the tests compare
 * these lists. The lists grow through a test, so later checks count the earlier entries too.
 */
#include "course/BackupScript.h"
#include "platform/browser/BrowserPane.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit15.h"
#include "windows/Unit16.h"
#include "windows/Unit7.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(BackupPromptTest, YesClosesThePromptThenStartsTheCopyAndNoStartsNothing) {
    // The directory has to be made before the program, because it becomes the current directory
    // the program works in. Being destroyed in reverse order, the program is also gone before its
    // directory.
    TestDirectory folder;
    folder.addBackupScript();
    RunningProgram program;
    TForm7& prompt = *program->Form7;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Сохранение"));
    EXPECT_EQ(prompt.sLabelFX1->text(), QStringLiteral("Данные были изменены \nхотите создать копию"));
    prompt.show();
    program.click(prompt.sBitBtn1);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(program.services.startedPrograms.isEmpty()) << "«Нет» starts nothing";
    prompt.show();
    // The recording seam sees whether the prompt had closed when the copy started.
    bool shownWhenStarted = true;
    // The flag begins as true, so the check below also fails if the hook is never called.
    program.services.onStartProgram = [&] { shownWhenStarted = prompt.isVisible(); };
    program.click(prompt.sBitBtn2);
    EXPECT_FALSE(shownWhenStarted) << "the prompt closes first";
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(program.services.startedPrograms, QStringList{QStringLiteral("backup_creator.bat")});
    prompt.show();
    prompt.sBitBtn2->setFocus();
    QTest::keyClick(prompt.sBitBtn2, Qt::Key_Return);
    // Two in all: one start from the click above and one from the key.
    EXPECT_EQ(program.services.startedPrograms.size(), 2) << "Enter presses «Да»";
}

TEST(BackupPromptTest, CreateCopyStartsTheBatchFileEachTime) {
    TestDirectory folder;
    folder.addBackupScript();
    RunningProgram program;
    program->Form1->N8Click();
    program->Form1->N8Click();
    EXPECT_EQ(program.services.startedPrograms,
              (QStringList{QStringLiteral("backup_creator.bat"), QStringLiteral("backup_creator.bat")}));
    // The expected text is built for the setup tool beside the test program, the same one
    // addBackupScript() writes for.
    const QByteArray written = BackupScript::text(BackupScript::setupToolBesideProgram());
    EXPECT_EQ(program.services.startedScripts, (QByteArrayList{written, written}))
        << "what runs is the setup tool's script, as checked";
}

// Anyone who may write the course folder could put a command of their own in the script, to be run
// as the teacher who starts the copy: any other content than the setup tool's for this program is
// refused, whatever it holds, and so is anything but a regular file at the name.
TEST(BackupPromptTest, AScriptOtherThanTheSetupToolsIsRefusedNamingTheFileAndTheCommand) {
    const QByteArray written = BackupScript::text(BackupScript::setupToolBesideProgram());
    // A well-formed script that differs only in the tool it names; it must be refused like any
    // other content.
    QByteArray otherTool = BackupScript::text(QStringLiteral("/tmp/larventa-setup"));
    QByteArray appended = written + "id > /tmp/owned\n";
    QByteArray changedLine = written;
    changedLine.replace("backup \"$directory\"", "backup \"$directory\"; id");
    // replace() leaves the bytes alone when it finds no match. Without this check, a reworded
    // script would turn the case into the genuine one.
    ASSERT_NE(changedLine, written);
    const struct {
        const char* what;
        std::function<void(TestDirectory&)> put;
    } cases[] = {
        {"a script of its own",
         [](TestDirectory& f) { f.writeFile(BackupScript::fileName(), "id > owned\n"); }},
        {"a command appended", [&](TestDirectory& f) { f.writeFile(BackupScript::fileName(), appended); }},
        {"a line changed", [&](TestDirectory& f) { f.writeFile(BackupScript::fileName(), changedLine); }},
        {"another setup tool", [&](TestDirectory& f) { f.writeFile(BackupScript::fileName(), otherTool); }},
        {"the script cut short",
         [&](TestDirectory& f) { f.writeFile(BackupScript::fileName(), written.left(written.size() - 1)); }},
        {"an empty file", [](TestDirectory& f) { f.writeFile(BackupScript::fileName(), {}); }},
        {"a link to the setup tool's script",
         [&](TestDirectory& f) {
             // The content behind the link is exactly right, so this case can be refused only for
             // being a link.
             f.writeFile(QStringLiteral("genuine.sh"), written);
             QFile::link(f.file(QStringLiteral("genuine.sh")), f.file(BackupScript::fileName()));
         }},
        {"a folder", [](TestDirectory& f) { QDir(f.path()).mkdir(BackupScript::fileName()); }},
    };
    // Every case gets a new directory and a new program, so the message list starts empty. The
    // file is put in place before the program starts.
    for (const auto& one : cases) {
        TestDirectory folder;
        one.put(folder);
        RunningProgram program;
        // The message names the file by its full path and the course by the current directory.
        // Both are filled in by one arg() call, so a percent sign within the first path is not
        // taken for the second marker.
        const QString said =
            QStringLiteral("Файл «%1» изменён: Ларвента запускает только тот, что пишет программа установки. "
                           "Копию можно сделать командой larventa-setup backup \"%2\".")
                .arg(QDir::toNativeSeparators(folder.file(BackupScript::fileName())),
                     QDir::toNativeSeparators(QDir::currentPath()));
        program->Form1->N8Click();
        EXPECT_EQ(program.services.messages, QStringList{said}) << one.what << ": «Создать копию»";
        TForm7& prompt = *program->Form7;
        prompt.show();
        program.click(prompt.sBitBtn2);
        // The list holds both messages by now, the menu's and the prompt's, and they must be the
        // same text.
        EXPECT_EQ(program.services.messages, (QStringList{said, said})) << one.what << ": «Да» in the prompt";
        EXPECT_TRUE(program.services.startedPrograms.isEmpty()) << one.what;
        // A refusal is told as a plain message and must not show up among the errors.
        EXPECT_TRUE(program.services.errors.isEmpty()) << one.what;
    }
}

// Without addBackupScript() the directory has no script at all. This has a message of its own,
// apart from the one for a changed file, and it too must come by both routes.
TEST(BackupPromptTest, ACourseWithoutTheBatchFileSaysSoAndNamesTheCommand) {
    TestDirectory folder;
    RunningProgram program;
    const QString said = QStringLiteral("В папке курса нет backup_creator.bat: копию можно сделать командой "
                                        "larventa-setup backup \"%1\".")
                             .arg(QDir::toNativeSeparators(QDir::currentPath()));
    program->Form1->N8Click();
    EXPECT_EQ(program.services.messages, QStringList{said}) << "«Создать копию»";
    TForm7& prompt = *program->Form7;
    prompt.show();
    program.click(prompt.sBitBtn2);
    EXPECT_EQ(program.services.messages, (QStringList{said, said})) << "«Да» in the prompt";
    EXPECT_TRUE(program.services.startedPrograms.isEmpty());
    EXPECT_TRUE(program.services.errors.isEmpty());
}

TEST(ManualWindowTest, EachUseLoadsTheManualAgainAndBringsTheWindowToTheFront) {
    TestDirectory folder;
    RunningProgram program;
    const QString manual =
        QDir::toNativeSeparators(folder.path()) + QDir::separator() + QStringLiteral("rukovodstvo.mht");
    program.trigger(program->Form1->N16);
    EXPECT_TRUE(program->Form16->isActive());
    // Brings the main window forward again, so that the last isActive() check holds only if the
    // second use raises the manual.
    program->Form1->show();
    program.trigger(program->Form1->N16);
    // Two entries show that the second use loads the page again although the window already
    // exists.
    ASSERT_EQ(program.services.navigations.size(), 2u);
    for (const auto& navigation : program.services.navigations) {
        EXPECT_EQ(navigation.pane, QStringLiteral("Form16.WebBrowser1"));
        EXPECT_EQ(navigation.path, manual);
    }
    EXPECT_TRUE(program->Form16->isActive());
    EXPECT_EQ(program->Form16->WebBrowser1->geometry(), program->Form16->centralWidget()->rect())
        << "the pane fills the window";
}

TEST(AboutWindowTest, ShowsThePictureScaledAndThirteenLines) {
    TestDirectory folder;
    RunningProgram program;
    program.trigger(program->Form1->N15);
    TForm15& about = *program->Form15;
    EXPECT_TRUE(about.isActive());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Об авторе"));
    const QPixmap picture = about.Image1->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(201, 201));
    const QStringList lines = about.sMemo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_FALSE(lines[11].isEmpty());
    EXPECT_TRUE(lines[11].trimmed().isEmpty()) << "line 12 holds only blanks";
    EXPECT_TRUE(about.sMemo1->isReadOnly());
}

} // namespace
