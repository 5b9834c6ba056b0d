#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "tests/support/TestDirectory.h"

#include <gtest/gtest.h>

namespace {

qint64 insertLecture(Database& database, const QString& title) {
    Statement insert =
        database.prepare(QStringLiteral("INSERT INTO lection (lection) VALUES (?1) RETURNING id"));
    insert.bindText(1, title);
    insert.step();
    return insert.integer(0);
}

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

// Rows written in bulk past the cursor are its own once it adopts them: it shows them, the other
// cursors keep to what they opened with.
TEST(AdoptedRowsTest, AdoptedRowsAreShownByTheCursorOnly) {
    TestDirectory folder;
    folder.addLecture(QStringLiteral("Первая"));
    Database connection(databaseFileName);
    TableCursor mine(connection, QStringLiteral("lection"));
    TableCursor other(connection, QStringLiteral("lection"));
    std::vector<qint64> rowids;
    connection.transaction([&] {
        rowids = {insertLecture(connection, QStringLiteral("Вторая")),
                  insertLecture(connection, QStringLiteral("Третья"))};
    });
    EXPECT_EQ(titles(mine), QStringList{QStringLiteral("Первая")}) << "written past the cursor";
    mine.adoptAdded(rowids);
    EXPECT_EQ(titles(mine),
              (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
    EXPECT_EQ(mine.recordCount(), 3);
    EXPECT_EQ(titles(other), QStringList{QStringLiteral("Первая")});

    mine.edit();
    EXPECT_THROW(mine.adoptAdded({}), DatabaseError);
    mine.cancel();
}

TEST(AdoptedRowsTest, AnEmptyCursorMakesTheFirstAdoptedRowCurrent) {
    TestDirectory folder;
    Database connection(databaseFileName);
    TableCursor cursor(connection, QStringLiteral("lection"));
    EXPECT_TRUE(cursor.isEmpty());
    cursor.adoptAdded({insertLecture(connection, QStringLiteral("Одна"))});
    EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")), QStringLiteral("Одна"));
}

} // namespace
