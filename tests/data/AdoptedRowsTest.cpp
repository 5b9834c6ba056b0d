/*
 * Adds lectures in bulk through one TableCursor and compares what it shows with what other cursors
 * on the same connection show. The helper addLectures writes the rows and titles walks a cursor to
 * collect them, so the order of opening cursors and adding rows decides each expected list.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "tests/support/TestDirectory.h"

#include <gtest/gtest.h>

namespace {

std::vector<qint64> addLectures(TableCursor& cursor, const QStringList& titles) {
    std::vector<QStringList> records;
    for (const QString& title : titles) {
        records.push_back({title});
    }
    return cursor.addRecords({QStringLiteral("lection")}, records);
}

// Moves the cursor it is given and leaves it past the last row. The loop condition only guards
// against an empty cursor; the way out is atEnd(), which turns true after next() has stepped
// beyond the last record.
QStringList titles(TableCursor& cursor) {
    QStringList all;
    cursor.first();
    while (!cursor.isEmpty()) {
        all << cursor.fieldText(QStringLiteral("lection"));
        cursor.next();
        if (cursor.atEnd()) {
            break;
        }
    }
    return all;
}

// Records written in bulk through the cursor are its own: it shows them, the other cursors keep to
// what they opened with.
TEST(AdoptedRowsTest, AdoptedRowsAreShownByTheCursorOnly) {
    TestDirectory folder;
    folder.addLecture(QStringLiteral("Первая"));
    Database connection(databaseFileName);
    TableCursor mine(connection, QStringLiteral("lection"));
    TableCursor other(connection, QStringLiteral("lection"));
    const std::vector<qint64> rowids =
        addLectures(mine, {QStringLiteral("Вторая"), QStringLiteral("Третья")});
    EXPECT_EQ(rowids.size(), 2u);
    TableCursor openedAfter(connection, QStringLiteral("lection"));
    EXPECT_EQ(titles(openedAfter),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_EQ(titles(mine),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_EQ(mine.recordCount(), 3);
    EXPECT_EQ(titles(other), QStringList{QStringLiteral("Первая")});

    // A started change makes addRecords throw, so it has to be posted or cancelled first.
    mine.edit();
    EXPECT_THROW(addLectures(mine, {QStringLiteral("Четвёртая")}), DatabaseError);
    mine.cancel();
    // Counted through a newly opened cursor, so the number comes from the table and not from the
    // rows mine already holds.
    EXPECT_EQ(TableCursor(connection, QStringLiteral("lection")).recordCount(), 3)
        << "nothing written while a change was started";
}

TEST(AdoptedRowsTest, AnEmptyCursorMakesTheFirstAdoptedRowCurrent) {
    TestDirectory folder;
    Database connection(databaseFileName);
    TableCursor cursor(connection, QStringLiteral("lection"));
    EXPECT_TRUE(cursor.isEmpty());
    addLectures(cursor, {QStringLiteral("Одна")});
    // Read without first(): adding the rows must itself have moved the empty cursor onto a record.
    EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")), QStringLiteral("Одна"));
}

} // namespace
