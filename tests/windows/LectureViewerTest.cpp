/*
 * These tests check how the lecture list and its three buttons choose the page shown in the
 * browser pane. Each test seeds the lecture table and starts the program through open(), acts on
 * the list or the buttons, and compares the recorded navigations with the expected page files. The
 * program does not exist before open(), so the other helpers must come after it.
 */
#include "platform/browser/BrowserPane.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LectureViewerTest : public ::testing::Test {
protected:
    void open(const QStringList& titles) {
        folder.addLectures(titles);
        program = std::make_unique<RunningProgram>();
    }
    TForm1& main() { return *(*program)->Form1; }
    // Returns every navigation since the program started, not just the latest. With a folder
    // /tmp/x, the path /tmp/x/lection/2.mht becomes /lection/2.mht.
    QStringList opened() const {
        QStringList paths;
        for (const auto& navigation : program->services.navigations) {
            EXPECT_EQ(navigation.pane, QStringLiteral("Form1.WebBrowser1"));
            paths << navigation.path.mid(folder.path().size());
        }
        return paths;
    }
    void press(QPushButton* button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            program->click(button);
        }
    }

    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

const QStringList three = {QStringLiteral("Введение"), QStringLiteral("Алгоритмы"), QStringLiteral("Сети")};

TEST_F(LectureViewerTest, SelectingAnEntryOpensItsPageByPosition) {
    open(three);
    // Qt item views receive mouse events on their viewport, and visualItemRect uses the viewport's
    // coordinates, so the click lands in the middle of the third entry.
    QTest::mouseClick(main().ListBox1->viewport(), Qt::LeftButton, {},
                      main().ListBox1->visualItemRect(main().ListBox1->item(2)).center());
    EXPECT_EQ(opened(), QStringList{QStringLiteral("/lection/2.mht")});
    EXPECT_EQ(main().WebBrowser1->currentPath(), folder.path() + QStringLiteral("/lection/2.mht"));
    main().ListBox1->setFocus();
    QTest::keyClick(main().ListBox1, Qt::Key_Up);
    EXPECT_EQ(opened().last(), QStringLiteral("/lection/1.mht")) << "the keyboard selects too";
}

TEST_F(LectureViewerTest, FromNoSelectionHomeAndNextOpenTheFirstAndPreviousDoesNothing) {
    open(three);
    press(main().sBitBtn2);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(main().ListBox1->itemIndex(), -1);
    press(main().sBitBtn1);
    EXPECT_EQ(opened(), QStringList{QStringLiteral("/lection/0.mht")});
    // Clears the selection again, so that Next also starts from -1; the index check below shows
    // its step to 0.
    main().ListBox1->setItemIndex(-1);
    press(main().sBitBtn3);
    EXPECT_EQ(opened().last(), QStringLiteral("/lection/0.mht"));
    EXPECT_EQ(main().ListBox1->itemIndex(), 0);
}

TEST_F(LectureViewerTest, PreviousStopsAtTheFirstAndNextAtTheLast) {
    open(three);
    // Four presses give three pages: the index goes from -1 to 0, 1 and 2, and the fourth press
    // records no navigation.
    press(main().sBitBtn3, 4);
    EXPECT_EQ(opened(), (QStringList{QStringLiteral("/lection/0.mht"), QStringLiteral("/lection/1.mht"),
                                     QStringLiteral("/lection/2.mht")}));
    EXPECT_EQ(main().ListBox1->itemIndex(), 2);
    press(main().sBitBtn2, 3);
    // Skips the three pages opened on the way forward. Three presses back from 2 open 1 and 0, and
    // the last does nothing.
    EXPECT_EQ(opened().mid(3),
              (QStringList{QStringLiteral("/lection/1.mht"), QStringLiteral("/lection/0.mht")}));
    EXPECT_EQ(main().ListBox1->itemIndex(), 0);
}

TEST_F(LectureViewerTest, AnEmptyFirstTitleMakesTheButtonsInert) {
    open({QString(), QStringLiteral("Алгоритмы")});
    // Setting the index from code opens no page, as the empty list below confirms. The selected
    // entry has a title, yet the empty first one is enough to stop all three buttons.
    main().ListBox1->setItemIndex(1);
    for (QPushButton* button : {main().sBitBtn1, main().sBitBtn2, main().sBitBtn3}) {
        press(button);
    }
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(main().ListBox1->itemIndex(), 1);
}

TEST_F(LectureViewerTest, AnEmptyTableListsOneEntryThatOpensPageZero) {
    open({});
    press(main().sBitBtn1);
    press(main().sBitBtn3);
    EXPECT_TRUE(opened().isEmpty());
    // The list holds an entry even without lectures, so item(0) exists. Clicking it opens page 0,
    // although the buttons above opened nothing.
    QTest::mouseClick(main().ListBox1->viewport(), Qt::LeftButton, {},
                      main().ListBox1->visualItemRect(main().ListBox1->item(0)).center());
    EXPECT_EQ(opened(), QStringList{QStringLiteral("/lection/0.mht")});
}

} // namespace
