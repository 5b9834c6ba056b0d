/*
 * Drives a DataGrid by keys over a table of five rows and checks that grid, model, cursor and
 * database agree. The fixture binds a CursorModel to the grid, and the model works on the cursor
 * questions, so a test can act at one end and look at the other. RecordingServices takes the
 * user's part: it gives the answer set beforehand and keeps the questions and errors raised. What
 * must have reached the database is read through a second cursor.
 */
#include "platform/ui/DataGrid.h"
#include "data/CursorModel.h"
#include "data/TableCursor.h"
#include "platform/recording/RecordingServices.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/GridBinding.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

Database& withQuestions(TestDirectory& folder, int count) {
    folder.addQuestions(count);
    return folder.database();
}

class DataGridTest : public ::testing::Test {
protected:
    DataGridTest() {
        bindGrid(grid, model, services);
        grid.resize(600, 300);
        grid.show();
        RunningProgram::settle();
    }
    QString cell(int row, int column) { return model.index(row, column).data().toString(); }
    void key(Qt::Key pressed) {
        QTest::keyClick(&grid, pressed);
        RunningProgram::settle();
    }

    // The cursor needs the directory, the model needs the cursor and the grid needs the services,
    // so they are declared in that order and destroyed in the reverse.
    TestDirectory folder;
    TableCursor questions{withQuestions(folder, 5), QStringLiteral("test")};
    CursorModel model{questions,
                      {{QStringLiteral("vopros"), QStringLiteral("Вопрос")},
                       {QStringLiteral("otvet"), QStringLiteral("Правильный ответ")}}};
    RecordingServices services;
    DataGrid grid{services, nullptr};
};

TEST_F(DataGridTest, TheGridFollowsTheCursorAndTheCursorFollowsTheGrid) {
    EXPECT_EQ(grid.currentIndex().row(), 0);
    questions.last();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    // From row 4 up to row 3, which holds «Вопрос 4»: rows count from 0, the questions from 1.
    key(Qt::Key_Up);
    EXPECT_EQ(questions.fieldText(QStringLiteral("vopros")), QStringLiteral("Вопрос 4"));
}

TEST_F(DataGridTest, DeleteAsksFirstAndRemovesTheRowOnlyOnYes) {
    questions.next();
    key(Qt::Key_Delete);
    EXPECT_EQ(services.questions, QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(model.rowCount(), 5) << "«Нет» deletes nothing";
    services.setNextAnswer(true);
    key(Qt::Key_Delete);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Вопрос 3"));
    EXPECT_EQ(questions.fieldText(QStringLiteral("vopros")), QStringLiteral("Вопрос 3"));
    // A new cursor reads the table afresh, so the row is shown to be gone from the database and
    // not just from the model.
    TableCursor reopened(folder.database(), QStringLiteral("test"));
    EXPECT_FALSE(reopened.locate(QStringLiteral("vopros"), QStringLiteral("Вопрос 2")));
}

TEST_F(DataGridTest, TypingChangesTheRowAndMovingPostsItDownAtTheEndAppends) {
    grid.setCurrentIndex(model.index(0, 1));
    QTest::keyClicks(&grid, QStringLiteral("E"));
    // The editor that typing opened has the focus, so Return goes to it and not to the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RunningProgram::settle();
    EXPECT_TRUE(questions.isEditing()) << "the change waits for the row to move";
    key(Qt::Key_Down);
    EXPECT_FALSE(questions.isEditing());
    TableCursor reopened(folder.database(), QStringLiteral("test"));
    EXPECT_EQ(reopened.fieldText(QStringLiteral("otvet")), QStringLiteral("E"));

    questions.last();
    // Down on the last row, 4, has no row to go to and starts row 5; the grid is still in column
    // 1, where the C lands.
    key(Qt::Key_Down);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_TRUE(questions.isInserting());
    QTest::keyClicks(&grid, QStringLiteral("C"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    key(Qt::Key_Up);
    EXPECT_EQ(questions.recordCount(), 6);
    EXPECT_EQ(cell(5, 1), QStringLiteral("C"));
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DataGridTest, AnOverlongTextReachesTheErrorBoxAndTheRowStays) {
    grid.setCurrentIndex(model.index(2, 0));
    // Set through the model, not typed: the 256 characters are taken here, and the error comes
    // only when Down tries to post the row.
    model.setData(model.index(2, 0), QString(256, QChar(u'ё')), Qt::EditRole);
    key(Qt::Key_Down);
    ASSERT_EQ(services.errors.size(), 1) << services.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    key(Qt::Key_Escape);
    EXPECT_FALSE(questions.isEditing());
    EXPECT_EQ(cell(2, 0), QStringLiteral("Вопрос 3"));
}

} // namespace
