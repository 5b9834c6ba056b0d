/*
 * Checks that a TableCursor keeps to the records its table had when it was opened, plus its own
 * changes, while another cursor adds, changes or deletes rows. The fixture opens an editor and a
 * viewer on separate connections over the same three lectures; the tests mostly write through the
 * first and look through the second. A cursor opened later, called nextStart, shows what the store
 * holds by then. The random draws must come evenly from a cursor's own records, even where the
 * rowids have gaps.
 */
#include "data/Errors.h"
#include "data/RowCount.h"
#include "data/TableCursor.h"
#include "tests/support/OnEachStore.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

// Two windows over one table, each with its own connection, as the program opens them.
class SnapshotTest : public OnEachStore {
protected:
    // Both cursors are opened after the three lectures are stored and before a test body runs, so
    // they start from the same records, each standing on the first.
    SnapshotTest() {
        folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
        folder.closeDatabase();
        editorConnection.emplace(databaseFileName);
        viewerConnection.emplace(databaseFileName);
        editorCursor.emplace(*editorConnection, QStringLiteral("lection"));
        viewerCursor.emplace(*viewerConnection, QStringLiteral("lection"));
        editor = &*editorCursor;
        viewer = &*viewerCursor;
    }

    // Walks by count from the first record, so the cursor does not stay where it was; a test that
    // needs a certain record must go to it again afterwards.
    QStringList titles(TableCursor& cursor) {
        QStringList seen;
        const int count = countRecords(cursor);
        cursor.first();
        for (int i = 0; i < count; ++i) {
            seen << cursor.fieldText(QStringLiteral("lection"));
            cursor.next();
        }
        return seen;
    }

    // The connections are declared before the cursors, so the cursors are destroyed first, while
    // the databases they refer to still exist.
    std::optional<Database> editorConnection;
    std::optional<Database> viewerConnection;
    std::optional<TableCursor> editorCursor;
    std::optional<TableCursor> viewerCursor;
    TableCursor* editor = nullptr;
    TableCursor* viewer = nullptr;
};

TEST_P(SnapshotTest, ARecordAddedThroughOneCursorIsNotSeenByAnother) {
    editor->insert();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Четвёртая"));
    editor->post();
    EXPECT_EQ(titles(*viewer),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    // Searching has to keep to the same records as walking does.
    EXPECT_FALSE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Четвёртая")));
    EXPECT_EQ(titles(*editor).size(), 4);
    // Opened on the viewer's own connection, yet it sees the new record: the old view belongs to
    // the cursor and not to the connection.
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    EXPECT_EQ(titles(nextStart).last(), QStringLiteral("Четвёртая"));
}

TEST_P(SnapshotTest, AChangedRecordKeepsItsOldValuesInAnotherCursorEvenUnread) {
    // The viewer has never read the row when the editor changes it.
    editor->next();
    editor->edit();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Изменённая"));
    editor->post();
    // The search must compare the kept values: the new title is not found, and the old one still
    // leads to record 2.
    EXPECT_FALSE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Изменённая")));
    EXPECT_TRUE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Вторая")));
    EXPECT_EQ(viewer->fieldInteger(QStringLiteral("id")), 2);
    EXPECT_EQ(titles(*viewer)[1], QStringLiteral("Вторая"));
    EXPECT_EQ(titles(*editor)[1], QStringLiteral("Изменённая"));
}

TEST_P(SnapshotTest, ADeletedRecordStaysInAnotherCursorOpenedBeforeIt) {
    // The editor has not moved since it was opened, so this deletes the first lecture.
    editor->deleteRecord();
    EXPECT_EQ(titles(*viewer),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_TRUE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Первая")));
    EXPECT_EQ(titles(*editor), (QStringList{QStringLiteral("Вторая"), QStringLiteral("Третья")}));
}

TEST_P(SnapshotTest, ACursorSeesItsOwnChangesAfterOthersChangedTheSameRow) {
    viewer->locate(QStringLiteral("id"), QStringLiteral("3"));
    editor->last();
    editor->edit();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("От редактора"));
    editor->post();
    // The viewer writes over a row the editor has changed in the meantime. The later post wins in
    // the store, while each cursor goes on showing its own text.
    viewer->edit();
    viewer->setFieldText(QStringLiteral("lection"), QStringLiteral("От читателя"));
    viewer->post();
    EXPECT_EQ(viewer->fieldText(QStringLiteral("lection")), QStringLiteral("От читателя"));
    EXPECT_EQ(editor->fieldText(QStringLiteral("lection")), QStringLiteral("От редактора"));
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    nextStart.last();
    EXPECT_EQ(nextStart.fieldText(QStringLiteral("lection")), QStringLiteral("От читателя"));
}

TEST_P(SnapshotTest, ChangingARowAnotherCursorDeletedFailsAndChangesNothing) {
    viewer->locate(QStringLiteral("id"), QStringLiteral("2"));
    editor->next();
    editor->deleteRecord();
    viewer->edit();
    viewer->setFieldText(QStringLiteral("lection"), QStringLiteral("Поздно"));
    // The row is gone, so the post must throw; finishing quietly would let the user believe the
    // text was saved.
    EXPECT_THROW(viewer->post(), DatabaseError);
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    EXPECT_FALSE(nextStart.locate(QStringLiteral("lection"), QStringLiteral("Поздно")));
}

} // namespace

namespace {

TEST_P(SnapshotTest, ARowAddedElsewhereUnderAReusedRowidDoesNotReplaceTheKeptOne) {
    // vremen has no auto-number, so on SQLite the rowid of a deleted last row is given out again.
    if (GetParam() == StoreKind::PostgreSQL) {
        GTEST_SKIP() << "a server's identity never gives a number out twice";
    }
    // The cursor stays on the row it posted last, so the deleteRecord below removes id 3, the
    // highest rowid.
    TableCursor editorResults(*editorConnection, QStringLiteral("vremen"));
    for (int id = 1; id <= 3; ++id) {
        editorResults.insert();
        editorResults.setFieldInteger(QStringLiteral("id"), id);
        editorResults.post();
    }
    // Opened between the inserts and the delete, so its records are 1, 2 and 3.
    TableCursor viewerResults(*viewerConnection, QStringLiteral("vremen"));
    editorResults.deleteRecord();
    editorResults.insert();
    editorResults.setFieldInteger(QStringLiteral("id"), 30);
    editorResults.post();
    // Without the reuse the checks below would prove nothing. Rowid 3 now holds id 30 in the
    // store, while the viewer must still show id 3 under it.
    ASSERT_EQ(editorResults.currentRowid(), 3) << "the rowid was reused";
    viewerResults.last();
    EXPECT_EQ(viewerResults.fieldInteger(QStringLiteral("id")), 3);
    EXPECT_EQ(viewerResults.recordCount(), 3);
    EXPECT_FALSE(viewerResults.locate(QStringLiteral("id"), QStringLiteral("30")));
    EXPECT_TRUE(viewerResults.locate(QStringLiteral("id"), QStringLiteral("3")));
    TableCursor nextStart(*viewerConnection, QStringLiteral("vremen"));
    nextStart.last();
    EXPECT_EQ(nextStart.fieldInteger(QStringLiteral("id")), 30);
}

TEST_P(SnapshotTest, TheRowidsOfACursorAreItsOwnRecordsInOrder) {
    editor->insert();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Четвёртая"));
    editor->post();
    editor->first();
    editor->deleteRecord();
    // The first argument is an exclusive lower bound and the second a limit: after 1, at most one,
    // gives just 2. Both cursors have three records, but the editor's lack 1 and include its own
    // 4.
    EXPECT_EQ(viewer->rowidsAfter(0, 10), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(viewer->rowidsAfter(1, 1), (std::vector<qint64>{2}));
    EXPECT_EQ(editor->rowidsAfter(0, 10), (std::vector<qint64>{2, 3, 4}));
    EXPECT_EQ(viewer->recordCount(), 3);
    EXPECT_EQ(editor->recordCount(), 3);
}

TEST_P(SnapshotTest, RandomRowidsAreUniformAmongTheCursorsOwnRecords) {
    editor->next();
    editor->deleteRecord(); // rowid 2 goes from the editor's records, stays in the viewer's
    editor->insert();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Четвёртая"));
    editor->post();
    // A fixed seed repeats the same draws on each run, so the tolerance below cannot fail now and
    // then by chance.
    std::mt19937_64 engine(7);
    const auto uniform = [&engine](qint64 low, qint64 high) {
        return std::uniform_int_distribution<qint64>(low, high)(engine);
    };
    struct Case {
        TableCursor* cursor;
        std::set<qint64> records;
    } cases[] = {{viewer, {1, 2, 3}}, {editor, {1, 3, 4}}};
    for (const Case& c : cases) {
        std::map<qint64, int> drawn;
        for (int i = 0; i < 3000; ++i) {
            ++drawn[c.cursor->randomRowid(uniform)];
        }
        ASSERT_EQ(drawn.size(), c.records.size());
        for (const auto& [rowid, times] : drawn) {
            EXPECT_TRUE(c.records.count(rowid)) << rowid;
            // 3000 draws over three records give about 1000 each. Passing a draw that hits a gap
            // on to the next record would show here: among 1, 3 and 4, record 3 would also collect
            // the draws for 2 and come to about 1500.
            EXPECT_NEAR(times, 1000, 120) << rowid;
        }
    }
}

using RandomRowidTest = OnEachStore;

TEST_P(RandomRowidTest, ARangeMostlyOfGapsStillDrawsEveryRecordAndAnEmptyTableNone) {
    folder.addQuestions(2000);
    // Leaves two records at the ends of a range of 1995 numbers, so nearly any number picked from
    // it falls in the gap.
    folder.execute(QStringLiteral("DELETE FROM test WHERE id NOT IN (5, 1999)"));
    TableCursor questions(folder.database(), QStringLiteral("test"));
    std::mt19937_64 engine(11);
    const auto uniform = [&engine](qint64 low, qint64 high) {
        return std::uniform_int_distribution<qint64>(low, high)(engine);
    };
    std::map<qint64, int> drawn;
    for (int i = 0; i < 400; ++i) {
        ++drawn[questions.randomRowid(uniform)];
    }
    EXPECT_EQ(drawn.size(), 2u);
    // An even draw gives each record about 200 of 400. Taking the next record after a gap would
    // hand almost all of them to 1999.
    EXPECT_NEAR(drawn[5], 200, 50);
    EXPECT_NEAR(drawn[1999], 200, 50);
    TableCursor lectures(folder.database(), QStringLiteral("lection"));
    // No lectures were added in this test, so the table is empty and 0 stands for no record.
    EXPECT_EQ(lectures.randomRowid(uniform), 0);
}

// A TEST_P body runs only for the parameters it is instantiated with, so a new fixture needs its
// own line here.
LARVENTA_ON_EACH_STORE(SnapshotTest);
LARVENTA_ON_EACH_STORE(RandomRowidTest);

} // namespace
