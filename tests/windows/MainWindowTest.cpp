/*
 * Runs the program on its own TestDirectory and checks the main window from the outside: captions,
 * layout, lecture list, the ways into other windows, closing and the start-up skin. Lectures and
 * skins are put into the directory before the program is constructed, because it reads them as it
 * starts. Menu items, buttons and window events are then driven, and the state of the windows is
 * read back. The directory is declared before the program in each scope, so the program is
 * destroyed first. RunningProgram::settle() stands between a change made directly on a window and
 * the checks that depend on it.
 */
#include "platform/browser/BrowserPane.h"
#include "platform/skins/SkinManager.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit5.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// resize() takes a size without the frame, so the frame's share is subtracted first: with a frame
// 10 wide and 35 high, asking for 785 by 581 resizes the window to 775 by 546. Without a frame the
// difference is zero and the size is passed on as it is.
void setOuterSize(TForm1& window, int width, int height) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(width - frame.width(), height - frame.height());
    RunningProgram::settle();
}

TEST(MainWindowTest, ShowsItsCaptionMenuAndStatusBarAsAtStart) {
    TestDirectory folder;
    RunningProgram program;
    TForm1& main = *program->Form1;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Главное окно  Электронный учебник: Ларвента"));
    EXPECT_EQ(main.frameGeometry().size(), QSize(785, 581)) << "the size is the outer size";

    QStringList menuBar;
    for (QAction* action : main.menuBar()->actions()) {
        menuBar << action->text();
    }
    EXPECT_EQ(menuBar, (QStringList{QStringLiteral("Файл"), QStringLiteral("Администрирование"),
                                    QStringLiteral("Тестирование"), QStringLiteral("Помощь")}));
    // Each item's caption and visibility: ControlTablesTest.
    QStringList administration;
    // Object names are compared instead of captions, so the order is pinned independently of the
    // wording.
    for (QAction* action : main.N2->actions()) {
        administration << action->objectName();
    }
    // The question exchange follows "Тестер", whose rules it shares.
    EXPECT_EQ(
        administration,
        (QStringList{QStringLiteral("N3"), QStringLiteral("N4"), QStringLiteral("N5"), QStringLiteral("N8"),
                     QStringLiteral("N6"), QStringLiteral("importQuestionsItem"),
                     QStringLiteral("exportQuestionsItem"), QStringLiteral("N12"), QStringLiteral("N13")}));

    EXPECT_EQ(main.StatusBar1->panelCount(), 4);
    EXPECT_EQ(main.StatusBar1->panelText(0), QStringLiteral("Уровень"));
    EXPECT_EQ(main.StatusBar1->panelText(1), QStringLiteral("Пользователь"));
    // Qt keeps forward slashes in its paths, so the expected path is turned to the platform's
    // separators before it is compared.
    EXPECT_EQ(main.StatusBar1->panelText(2),
              QStringLiteral("Расположение: ") + QDir::toNativeSeparators(folder.path()));
    EXPECT_EQ(main.StatusBar1->panelText(3), QString());
    for (QPushButton* button : {main.sBitBtn1, main.sBitBtn2, main.sBitBtn3, main.sBitBtn5, main.sBitBtn4}) {
        EXPECT_EQ(button->height(), 25);
    }
}

// The list takes a quarter of the outer width and a button an eighth, rounded to the nearest whole
// number with a half going to the even neighbour. 786 / 4 = 196.5 gives 196, which rounding halves
// up would miss, and 790 / 4 = 197.5 gives 198, which truncation would miss. The button at 790 is
// 98.75, so 99.
TEST(MainWindowTest, TheLayoutRuleFollowsTheOuterSizeWithHalvesToEven) {
    TestDirectory folder;
    RunningProgram program;
    TForm1& main = *program->Form1;
    struct Case {
        int width;
        int listWidth;
        int buttonWidth;
    } cases[] = {{785, 196, 98}, {786, 196, 98}, {790, 198, 99}};
    for (const Case& c : cases) {
        setOuterSize(main, c.width, 581);
        // The expectations below are computed from the requested width and would mean nothing at
        // another one, so the test stops here if the window did not take it.
        ASSERT_EQ(main.outerWidth(), c.width);
        EXPECT_EQ(main.ListBox1->geometry(), QRect(0, 0, c.listWidth, 481)) << c.width;
        // The browser begins one pixel after the list and ends 9 pixels short of the outer width:
        // at 785 it runs from 197 for 579 pixels, to 776.
        EXPECT_EQ(main.WebBrowser1->geometry(), QRect(c.listWidth + 1, 0, c.width - c.listWidth - 10, 481))
            << c.width;
        EXPECT_EQ(main.StatusBar1->geometry(), QRect(0, 512, c.width - 10, 23)) << c.width;
        // Four buttons stand in a row from the left, 20 pixels apart. sBitBtn5 is the fourth of
        // them; sBitBtn4 is placed from the right edge and is checked separately.
        const int lefts[] = {16, 16 + c.buttonWidth + 20, 16 + 2 * (c.buttonWidth + 20),
                             16 + 3 * (c.buttonWidth + 20)};
        const QPushButton* row[] = {main.sBitBtn1, main.sBitBtn2, main.sBitBtn3, main.sBitBtn5};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(row[i]->geometry(), QRect(lefts[i], 485, c.buttonWidth, 25))
                << c.width << " button " << i;
        }
        EXPECT_EQ(main.sBitBtn4->geometry(), QRect(c.width - c.buttonWidth - 40, 485, c.buttonWidth, 25))
            << c.width;
    }
    // The rule once more as plain numbers, 16 + 98 + 20 = 134 and then steps of 118, independent
    // of the formulas above. Coming after the wider cases, it also shows that the layout returns
    // when the window narrows.
    setOuterSize(main, 785, 581);
    EXPECT_EQ(main.sBitBtn2->x(), 134);
    EXPECT_EQ(main.sBitBtn3->x(), 252);
    EXPECT_EQ(main.sBitBtn5->x(), 370);
    EXPECT_EQ(main.sBitBtn4->x(), 647);
}

// The panels' widths were chosen for one font; in a wider one (the only one a fresh system may have,
// DejaVu Sans, or a larger size) each panel still shows its whole text, and a level's name too.
TEST(MainWindowTest, EveryStatusPanelShowsItsWholeTextInTheFontInUse) {
    TestDirectory folder;
    RunningProgram program;
    TForm1& main = *program->Form1;
    // Kept because the widths at the end are checked in this font again.
    const QFont usual = main.StatusBar1->font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 1.5);
    QFont dejaVu(QStringLiteral("DejaVu Sans"), usual.pointSize());
    QFont wideBold = dejaVu;
    wideBold.setBold(true);
    wideBold.setPointSizeF(usual.pointSizeF() * 1.3);
    const struct {
        const char* what;
        QFont font;
    } fonts[] = {{"the usual font", usual},
                 {"one and a half times as large", larger},
                 {"DejaVu Sans", dejaVu},
                 {"DejaVu Sans, bold and larger", wideBold}};
    for (const auto& [what, font] : fonts) {
        main.StatusBar1->setFont(font);
        for (const QString& level : {QStringLiteral("Пользователь"), QStringLiteral("Администратор")}) {
            main.StatusBar1->setPanelText(1, level);
            RunningProgram::settle();
            // All labels are measured, not just the one whose text was set, so a change of font
            // alone has to refit the other panels too.
            for (QLabel* panel : main.StatusBar1->findChildren<QLabel*>()) {
                const QFontMetrics metrics(panel->font());
                // A framed QLabel without an indent of its own keeps half the width of an "x" free
                // on the side it is aligned to. That room and the margins are taken off the
                // contents width; otherwise a text clipped by a few pixels would still pass.
                const bool indented = panel->alignment() & (Qt::AlignLeft | Qt::AlignRight);
                const int indent = indented ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
                EXPECT_GE(panel->contentsRect().width() - 2 * panel->margin() - indent,
                          metrics.horizontalAdvance(panel->text()))
                    << what << ": " << panel->objectName().toStdString() << " «"
                    << panel->text().toStdString() << "»";
            }
        }
    }
    // Back in the usual font the panels must return to their given widths, so a panel widened for
    // a larger font may not stay wide.
    main.StatusBar1->setFont(usual);
    RunningProgram::settle();
    main.StatusBar1->setPanelText(1, QStringLiteral("Пользователь"));
    RunningProgram::settle();
    EXPECT_EQ(main.StatusBar1->findChild<QLabel*>(QStringLiteral("panel1"))->width(), 150)
        << "the width given where the text fits";
    EXPECT_EQ(main.StatusBar1->findChild<QLabel*>(QStringLiteral("panel3"))->width(), 50);
}

TEST(MainWindowUnderAWindowManagerTest, TheFrameIs785By581AndTheLayoutRuleReadsIt) {
    // The frame comes from a window manager, so the test needs X. The skip returns from the test
    // before a program is started.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server with a window manager (scripts/under-x.sh --window-manager)";
    }
    TestDirectory folder;
    RunningProgram program;
    TForm1& main = *program->Form1;
    // The window manager frames the window a moment after it shows, and the window is fitted then.
    const auto framedAndFitted = [&main] {
        // The outer size alone is not enough: a window not framed yet may already measure 785 by
        // 581, so the frame must also make the two sizes differ.
        return main.frameGeometry().size() != main.size() && main.frameGeometry().size() == QSize(785, 581);
    };
    // Polls up to 50 times for 100 ms, five seconds in all, and goes on as soon as the window is
    // ready. Running out of time is reported by the checks below.
    for (int waited = 0; waited < 50 && !framedAndFitted(); ++waited) {
        QTest::qWait(100);
    }
    // Without a frame the inner and outer sizes are the same, and the geometry below could not
    // tell which of them the layout reads.
    ASSERT_NE(main.frameGeometry().size(), main.size()) << "the window has no frame";
    EXPECT_EQ(main.frameGeometry().size(), QSize(785, 581));
    EXPECT_EQ(main.ListBox1->geometry(), QRect(0, 0, 196, 481));
    EXPECT_EQ(main.WebBrowser1->geometry(), QRect(197, 0, 579, 481));
    EXPECT_EQ(main.StatusBar1->geometry(), QRect(0, 512, 775, 23));
    EXPECT_EQ(main.sBitBtn4->geometry(), QRect(647, 485, 98, 25));
}

TEST(MainWindowTest, ActivationListsTheLecturesInCursorOrder) {
    struct Case {
        QStringList titles;
        int count;
        QStringList listed;
    } cases[] = {
        {{QStringLiteral("Введение"), QStringLiteral("Алгоритмы"), QStringLiteral("Сети")},
         3,
         {QStringLiteral("Введение"), QStringLiteral("Алгоритмы"), QStringLiteral("Сети")}},
        {{QStringLiteral("Одна")}, 1, {QStringLiteral("Одна")}},
        // An empty table lists one empty entry.
        {{}, 1, {QString()}},
    };
    for (const Case& c : cases) {
        TestDirectory folder;
        folder.addLectures(c.titles);
        RunningProgram program;
        TForm1& main = *program->Form1;
        EXPECT_EQ(main.LectureCount, c.count);
        EXPECT_EQ(RunningProgram::entries(main.ListBox1), c.listed);
        EXPECT_EQ(main.ListBox1->itemIndex(), -1);
        // For the empty table the index is -1, and value() answers an index out of range with an
        // empty string, so this line covers that case as well.
        EXPECT_EQ(program->Form5->ADOTable1.fieldText(QStringLiteral("lection")),
                  c.titles.value(c.titles.size() - 1))
            << "the lectures cursor stands on its last record";
    }
}

TEST(MainWindowTest, ComingBackAfterALectureWasAddedShowsItLastWithNothingSelected) {
    TestDirectory folder;
    folder.addLectures({QStringLiteral("Введение"), QStringLiteral("Алгоритмы")});
    RunningProgram program;
    TForm1& main = *program->Form1;
    // Something is selected first, so the -1 at the end proves that refilling clears the
    // selection.
    main.ListBox1->setItemIndex(1);
    // The main window has to stop being the active one, or activating it below would change
    // nothing and the list would not be filled again.
    program->Form5->show();
    TableCursor& lectures = program->Form5->ADOTable1;
    lectures.insert();
    lectures.setFieldText(QStringLiteral("lection"), QStringLiteral("Сети"));
    lectures.post();
    main.activateWindow(); // the user clicks the main window
    RunningProgram::settle();
    EXPECT_EQ(RunningProgram::entries(main.ListBox1),
              (QStringList{QStringLiteral("Введение"), QStringLiteral("Алгоритмы"), QStringLiteral("Сети")}));
    EXPECT_EQ(main.LectureCount, 3);
    EXPECT_EQ(main.ListBox1->itemIndex(), -1);
}

TEST(MainWindowTest, StartingATestShowsTheRegistrationAndHidesTheMainWindow) {
    // Each way gets a fresh program, because the main window is hidden after the first start and
    // offers no second one.
    for (bool byMenu : {true, false}) {
        TestDirectory folder;
        RunningProgram program;
        if (byMenu) {
            program.trigger(program->Form1->N10);
        } else {
            program.click(program->Form1->sBitBtn5);
        }
        EXPECT_TRUE(program->Form10->isVisible()) << byMenu;
        EXPECT_TRUE(program->Form10->isActive()) << byMenu;
        EXPECT_FALSE(program->Form1->isVisible()) << byMenu;
    }
}

TEST(MainWindowTest, ResultsOpensTheResultsWindow) {
    TestDirectory folder;
    RunningProgram program;
    program.trigger(program->Form1->N11);
    EXPECT_TRUE(program->Form11->isVisible());
    EXPECT_TRUE(program->Form11->isActive());
    // Unlike the start of a test, opening the results leaves the main window visible.
    EXPECT_TRUE(program->Form1->isVisible());
}

TEST(MainWindowTest, ClosingTheMainWindowEndsTheProgramEveryWay) {
    for (int way = 0; way < 3; ++way) {
        TestDirectory folder;
        RunningProgram program;
        bool ended = false;
        // A flag takes the place of the program's end, so the test can see that the end was asked
        // for and carry on.
        program->stack.setEndProgram([&ended] { ended = true; });
        // With a second window open, the end cannot come merely from the last window having
        // closed.
        program->Form5->show();
        switch (way) {
        case 0:
            program.trigger(program->Form1->N7);
            break;
        case 1:
            program.click(program->Form1->sBitBtn4);
            break;
        default:
            // Closing the QWindow goes the way of the frame's close button, past the menu and the
            // buttons of the program.
            program->Form1->windowHandle()->close();
            RunningProgram::settle();
        }
        EXPECT_TRUE(ended) << way;
        EXPECT_FALSE(program->Form1->isVisible()) << way;
        EXPECT_TRUE(program.services.messages.isEmpty()) << "nothing is asked";
    }
}

// A mark wins over position: "Night" is loaded although "Birch" comes first. With no mark the
// first row is taken, and with no rows the name stays empty while the manager still counts as on.
TEST(MainWindowTest, TheStartUpSkinIsTheMarkedRowOrElseTheFirst) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> rows;
        const char* loaded;
    } cases[] = {
        {{{"Birch", ""}, {"Night", "1"}, {"Sea", ""}}, "Night"},
        {{{"Birch", ""}, {"Night", ""}}, "Birch"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        TestDirectory folder;
        for (const auto& [name, mark] : c.rows) {
            // The skin's name stands in a trailing comment of its sheet, so the applied style
            // sheet tells which skin it came from.
            folder.addSkin(QLatin1String(name), QLatin1String(mark),
                           QByteArray("QListWidget { background-color: rgb(1, 2, 3); } /* ") + name + " */");
        }
        RunningProgram program;
        const SkinManager& skins = program->Form1->sSkinManager1;
        EXPECT_EQ(skins.name(), QLatin1String(c.loaded));
        EXPECT_TRUE(skins.isOn());
        EXPECT_EQ(skins.directory(), QDir::toNativeSeparators(folder.path()) + QStringLiteral("/Skins"));
        // The case without skins runs after "Birch" was applied, so its empty sheet also shows
        // that nothing is carried over from the program before.
        if (*c.loaded) {
            EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String(c.loaded)));
        } else {
            EXPECT_TRUE(qApp->styleSheet().isEmpty());
        }
    }
    // The style sheet belongs to the application object, which outlives the programs started here,
    // so it is cleared for the tests that follow.
    qApp->setStyleSheet(QString());
}

} // namespace
