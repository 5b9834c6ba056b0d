/*
 * Drives the backup prompt, the manual window and the about window of a running program, and
 * checks what it asked of its services. A test makes a TestDirectory, then a RunningProgram, which
 * is therefore destroyed before the folder. It clicks or triggers a control, then reads the
 * recorded lists of started programs, messages, navigations and errors. These lists grow through a
 * test, so a later check also counts what earlier steps recorded.
 */
#include "platform/browser/BrowserPane.h"
#include "support/RunningProgram.h"
#include "support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit15.h"
#include "windows/Unit16.h"
#include "windows/Unit7.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(BackupPromptTest, YesClosesThePromptThenStartsTheCopyAndNoStartsNothing) {
    TestDirectory folder;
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
    // The flag starts as true, so the check below fails if the prompt is still open, and also if
    // this hook never runs.
    program.services.onStartProgram = [&] { shownWhenStarted = prompt.isVisible(); };
    program.click(prompt.sBitBtn2);
    EXPECT_FALSE(shownWhenStarted) << "the prompt closes first";
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(program.services.startedPrograms, QStringList{QStringLiteral("backup_creator.bat")});
    prompt.show();
    prompt.sBitBtn2->setFocus();
    QTest::keyClick(prompt.sBitBtn2, Qt::Key_Return);
    // One start comes from the click above and one from Enter, since the first button added
    // nothing to the list.
    EXPECT_EQ(program.services.startedPrograms.size(), 2) << "Enter presses «Да»";
}

TEST(BackupPromptTest, CreateCopyStartsTheBatchFileEachTime) {
    TestDirectory folder;
    RunningProgram program;
    program->Form1->N8Click();
    program->Form1->N8Click();
    EXPECT_EQ(program.services.startedPrograms,
              (QStringList{QStringLiteral("backup_creator.bat"), QStringLiteral("backup_creator.bat")}));
}

TEST(BackupPromptTest, ACourseWithoutTheBatchFileSaysSoAndNamesTheCommand) {
    TestDirectory folder;
    RunningProgram program;
    // With its name in this list the batch file counts as absent: the program shows a message and
    // records no start.
    program.services.missingPrograms << QStringLiteral("backup_creator.bat");
    const QString said = QStringLiteral("В папке курса нет backup_creator.bat: копию можно сделать командой "
                                        "larventa-setup backup \"%1\".")
                             .arg(QDir::toNativeSeparators(QDir::currentPath()));
    program->Form1->N8Click();
    EXPECT_EQ(program.services.messages, QStringList{said}) << "«Создать копию»";
    TForm7& prompt = *program->Form7;
    prompt.show();
    program.click(prompt.sBitBtn2);
    // The menu entry and the prompt must give the same text, so the list now holds it twice.
    EXPECT_EQ(program.services.messages, (QStringList{said, said})) << "«Да» in the prompt";
    EXPECT_TRUE(program.services.startedPrograms.isEmpty());
    // An absent batch file is reported as a message to the user, not as an error.
    EXPECT_TRUE(program.services.errors.isEmpty());
}

TEST(ManualWindowTest, EachUseLoadsTheManualAgainAndBringsTheWindowToTheFront) {
    TestDirectory folder;
    RunningProgram program;
    const QString manual =
        QDir::toNativeSeparators(folder.path()) + QDir::separator() + QStringLiteral("rukovodstvo.mht");
    program.trigger(program->Form1->N16);
    EXPECT_TRUE(program->Form16->isActive());
    program->Form1->show();
    // Form16 is still open from the first use, so this second trigger covers a window that is
    // reused.
    program.trigger(program->Form1->N16);
    // The size is asserted first because the loop below would pass without checking anything on an
    // empty list. Two uses must give two loads of the same path.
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
    // The assertion stops the test before lines[11] could be read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[7].isEmpty());
    EXPECT_FALSE(lines[11].isEmpty());
    EXPECT_TRUE(lines[11].trimmed().isEmpty()) << "line 12 holds only blanks";
    EXPECT_TRUE(about.sMemo1->isReadOnly());
}

} // namespace
