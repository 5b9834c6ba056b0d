/*
 * Drives a CursorModel over a TableCursor with 600 lectures and checks that the two stay in step,
 * whichever of them is moved or edited. Changes go in through setData, insertRows and removeRows,
 * and are posted when the current row moves; the results are read from the model, from the cursor
 * and from further cursors on the same database. Signal spies in the fixture record row moves and
 * failures, and the tests are parameterised to run on each store.
 */
#include "data/CursorModel.h"
#include "data/TableCursor.h"
#include "tests/support/OnEachStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

std::vector<CursorModel::Column> lectureColumns() {
    return {{QStringLiteral("lection"), QStringLiteral("Лекция")}};
}

// Six hundred lectures, written before the cursor opens.
Database& withLectures(TestDirectory& folder) {
    QStringList titles;
    for (int i = 1; i <= 600; ++i) {
        titles << QStringLiteral("Лекция %1").arg(i);
    }
    // One transaction around all the inserts, so the 600 rows are committed together.
    folder.database().transaction([&] { folder.addLectures(titles); });
    return folder.database();
}

// The order of the members matters: the cursor needs the filled database, the model refers to the
// cursor, and the spies watch the model. They are built in this order and destroyed in reverse.
class CursorModelTest : public OnEachStore {
protected:
    QString shown(int row) { return model.data(model.index(row, 0), Qt::DisplayRole).toString(); }

    TableCursor cursor{withLectures(folder), QStringLiteral("lection")};
    CursorModel model{cursor, lectureColumns()};
    QSignalSpy moves{&model, &CursorModel::currentRowChanged};
    QSignalSpy failures{&model, &CursorModel::failed};
};

TEST_P(CursorModelTest, PassesTheModelTesterThroughMovesEditsAdditionsAndDeletions) {
    // In Fatal mode a broken rule of the item model protocol ends the run at once, so the steps
    // below need few checks of their own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore({})) {
        model.fetchMore({});
    }
    cursor.last();
    model.setCurrentRow(3);
    model.setData(model.index(3, 0), QStringLiteral("Изменённая"), Qt::EditRole);
    // Leaving row 3 posts the change started there.
    model.setCurrentRow(4);
    ASSERT_TRUE(model.insertRows(model.rowCount(), 1));
    model.setData(model.index(600, 0), QStringLiteral("Новая"), Qt::EditRole);
    model.setCurrentRow(0);
    model.removeRows(1, 1);
    // This row gets no text and is dropped by revert(). The count runs 600, 601 after the first
    // insertion, 600 after the removal, 601 here and 600 again at the end.
    model.insertRows(model.rowCount(), 1);
    model.revert();
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_P(CursorModelTest, RowsComeABlockAtATimeAndTheTitlesAreTheColumns) {
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 256);
    EXPECT_EQ(shown(0), QStringLiteral("Лекция 1"));
    EXPECT_EQ(shown(255), QStringLiteral("Лекция 256"));
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Лекция"));
    // The first fetch brought 256 rows; the loop takes the remaining 344.
    while (model.canFetchMore({})) {
        model.fetchMore({});
    }
    EXPECT_EQ(model.rowCount(), 600);
}

TEST_P(CursorModelTest, TheCurrentRowAndTheCurrentRecordMoveTogether) {
    model.fetchMore({});
    cursor.next();
    // takeLast() needs a list that is not empty, hence ASSERT.
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.takeLast().at(0).toInt(), 1) << "a move of the cursor is told";
    // Only 256 rows are loaded at this point, so the model has to take the rest before it can
    // report row 599.
    cursor.last();
    EXPECT_EQ(moves.takeLast().at(0).toInt(), 599) << "rows up to the last record are taken";
    EXPECT_EQ(model.rowCount(), 600);
    model.setCurrentRow(41);
    // Rows count from 0 and the titles from 1, so row 41 is lecture 42.
    EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")), QStringLiteral("Лекция 42"));
    cursor.locate(QStringLiteral("lection"), QStringLiteral("Лекция 7"));
    EXPECT_EQ(model.currentRow(), 6);
}

TEST_P(CursorModelTest, AnEditIsPostedWhenTheRowMovesAndANewRowBecomesARecord) {
    model.fetchMore({});
    model.setCurrentRow(2);
    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Третья, исправленная"), Qt::EditRole));
    EXPECT_TRUE(cursor.isEditing());
    EXPECT_EQ(shown(2), QStringLiteral("Третья, исправленная")) << "the row shows its started change";
    // Opened while the change is started but not posted, so it must go on showing the old text;
    // afterPost, opened after the row has moved, must show the new one.
    TableCursor reader(folder.database(), QStringLiteral("lection"));
    model.setCurrentRow(5);
    EXPECT_FALSE(cursor.isEditing());
    TableCursor afterPost(folder.database(), QStringLiteral("lection"));
    afterPost.locate(QStringLiteral("id"), QStringLiteral("3"));
    EXPECT_EQ(afterPost.fieldText(QStringLiteral("lection")), QStringLiteral("Третья, исправленная"));
    reader.locate(QStringLiteral("id"), QStringLiteral("3"));
    EXPECT_EQ(reader.fieldText(QStringLiteral("lection")), QStringLiteral("Лекция 3"))
        << "a cursor opened before keeps the old text";

    ASSERT_TRUE(model.insertRows(model.rowCount(), 1));
    EXPECT_EQ(model.rowCount(), 601);
    EXPECT_EQ(model.currentRow(), 600);
    model.setData(model.index(600, 0), QStringLiteral("Новая"), Qt::EditRole);
    model.setCurrentRow(0);
    // Still 601: posting turns the inserted row into a record in place, neither dropping it nor
    // adding another.
    EXPECT_EQ(model.rowCount(), 601);
    EXPECT_EQ(shown(600), QStringLiteral("Новая"));
    EXPECT_EQ(cursor.recordCount(), 601);
}

TEST_P(CursorModelTest, RemovingARowDeletesItsRecordAndTheFollowingBecomesCurrent) {
    model.fetchMore({});
    model.setCurrentRow(10);
    ASSERT_TRUE(model.removeRows(10, 1));
    // Row 10 held lecture 11; once it is gone, lecture 12 moves up into its place.
    EXPECT_EQ(shown(10), QStringLiteral("Лекция 12"));
    EXPECT_EQ(model.currentRow(), 10);
    EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")), QStringLiteral("Лекция 12"));
}

TEST_P(CursorModelTest, AFailedPostKeepsTheCursorWhereItWasAndIsTold) {
    model.fetchMore({});
    model.setCurrentRow(1);
    // 300 letters against a limit of 255. The text is refused only on posting, that is, when the
    // row is left.
    model.setData(model.index(1, 0), QString(300, QChar(u'я')), Qt::EditRole);
    // Forgets the move to row 1, so the signal checked below can only come from the failed move to
    // row 8.
    moves.clear();
    model.setCurrentRow(8);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).at(0).toString().contains(QStringLiteral("255")));
    EXPECT_EQ(moves.takeLast().at(0).toInt(), 1) << "the view is sent back";
    EXPECT_EQ(model.currentRow(), 1);
    // The failed post leaves the change started; cancelling it brings the stored text back.
    cursor.cancel();
    EXPECT_EQ(shown(1), QStringLiteral("Лекция 2"));
}

TEST_P(CursorModelTest, ATextLeftAsItWasStartsNoChange) {
    model.fetchMore({});
    model.setCurrentRow(2);
    // Unchanged text counts as accepted, hence true, although nothing is started.
    EXPECT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Лекция 3"), Qt::EditRole));
    EXPECT_FALSE(cursor.isEditing());
    // One trailing space is enough of a difference: the comparison does not trim.
    EXPECT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Лекция 3 "), Qt::EditRole));
    EXPECT_TRUE(cursor.isEditing());
}

TEST_P(CursorModelTest, ATextTheCheckRefusesIsToldAndStartsNoChange) {
    QSignalSpy refusals(&model, &CursorModel::refused);
    // An empty answer accepts the text; any other answer is the message passed on with refused,
    // here beginning with the field's name.
    model.setTextCheck([](const QString& field, const QString& text) {
        return text.contains(QLatin1Char('!')) ? field + QStringLiteral(": без восклицаний") : QString();
    });
    model.fetchMore({});
    model.setCurrentRow(4);
    EXPECT_FALSE(model.setData(model.index(4, 0), QStringLiteral("Лекция!"), Qt::EditRole));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.at(0).at(0).toString(), QStringLiteral("lection: без восклицаний"));
    EXPECT_FALSE(cursor.isEditing());
    EXPECT_EQ(shown(4), QStringLiteral("Лекция 5"));
    EXPECT_TRUE(failures.isEmpty()) << "a refusal is not a failure";

    EXPECT_TRUE(model.setData(model.index(4, 0), QStringLiteral("Лекция пятая"), Qt::EditRole));
    EXPECT_TRUE(cursor.isEditing());
    EXPECT_EQ(refusals.size(), 1);
}

// TEST_P only defines the test patterns; none of them would run without an instantiation.
LARVENTA_ON_EACH_STORE(CursorModelTest);

} // namespace
