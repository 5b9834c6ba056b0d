#include "data/Errors.h"
#include "data/RowCount.h"
#include "data/TableCursor.h"
#include "support/TestDirectory.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Two windows over one table, each with its own connection, as the program opens them.
class SnapshotTest : public ::testing::Test {
protected:
    SnapshotTest() {
        folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
        folder.closeDatabase();
        editorConnection.emplace(QStringLiteral("base.mdb"));
        viewerConnection.emplace(QStringLiteral("base.mdb"));
        editorCursor.emplace(*editorConnection, QStringLiteral("lection"));
        viewerCursor.emplace(*viewerConnection, QStringLiteral("lection"));
        editor = &*editorCursor;
        viewer = &*viewerCursor;
    }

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

    TestDirectory folder;
    std::optional<Database> editorConnection;
    std::optional<Database> viewerConnection;
    std::optional<TableCursor> editorCursor;
    std::optional<TableCursor> viewerCursor;
    TableCursor* editor = nullptr;
    TableCursor* viewer = nullptr;
};

TEST_F(SnapshotTest, ARecordAddedThroughOneCursorIsNotSeenByAnother) {
    editor->insert();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Четвёртая"));
    editor->post();
    EXPECT_EQ(titles(*viewer),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_FALSE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Четвёртая")));
    EXPECT_EQ(titles(*editor).size(), 4);
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    EXPECT_EQ(titles(nextStart).last(), QStringLiteral("Четвёртая"));
}

TEST_F(SnapshotTest, AChangedRecordKeepsItsOldValuesInAnotherCursorEvenUnread) {
    // The viewer has never read the row when the editor changes it.
    editor->next();
    editor->edit();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("Изменённая"));
    editor->post();
    EXPECT_FALSE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Изменённая")));
    EXPECT_TRUE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Вторая")));
    EXPECT_EQ(viewer->fieldInteger(QStringLiteral("id")), 2);
    EXPECT_EQ(titles(*viewer)[1], QStringLiteral("Вторая"));
    EXPECT_EQ(titles(*editor)[1], QStringLiteral("Изменённая"));
}

TEST_F(SnapshotTest, ADeletedRecordStaysInAnotherCursorOpenedBeforeIt) {
    editor->deleteRecord();
    EXPECT_EQ(titles(*viewer),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_TRUE(viewer->locate(QStringLiteral("lection"), QStringLiteral("Первая")));
    EXPECT_EQ(titles(*editor), (QStringList{QStringLiteral("Вторая"), QStringLiteral("Третья")}));
}

TEST_F(SnapshotTest, ACursorSeesItsOwnChangesAfterOthersChangedTheSameRow) {
    viewer->locate(QStringLiteral("id"), QStringLiteral("3"));
    editor->last();
    editor->edit();
    editor->setFieldText(QStringLiteral("lection"), QStringLiteral("От редактора"));
    editor->post();
    viewer->edit();
    viewer->setFieldText(QStringLiteral("lection"), QStringLiteral("От читателя"));
    viewer->post();
    EXPECT_EQ(viewer->fieldText(QStringLiteral("lection")), QStringLiteral("От читателя"));
    EXPECT_EQ(editor->fieldText(QStringLiteral("lection")), QStringLiteral("От редактора"));
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    nextStart.last();
    EXPECT_EQ(nextStart.fieldText(QStringLiteral("lection")), QStringLiteral("От читателя"));
}

TEST_F(SnapshotTest, ChangingARowAnotherCursorDeletedFailsAndChangesNothing) {
    viewer->locate(QStringLiteral("id"), QStringLiteral("2"));
    editor->next();
    editor->deleteRecord();
    viewer->edit();
    viewer->setFieldText(QStringLiteral("lection"), QStringLiteral("Поздно"));
    EXPECT_THROW(viewer->post(), DatabaseError);
    TableCursor nextStart(*viewerConnection, QStringLiteral("lection"));
    EXPECT_FALSE(nextStart.locate(QStringLiteral("lection"), QStringLiteral("Поздно")));
}

} // namespace
