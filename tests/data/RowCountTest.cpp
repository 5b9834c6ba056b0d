/*
 * Runs countRecords and walkFieldTexts over small tables and checks both what they return and
 * where they leave the cursor. The count tests compare with literal results. The walk test has
 * none: it makes each case twice from nothing, walks one copy with single cursor steps and the
 * other with walkFieldTexts, and requires both walks to agree. A case may change the table between
 * opening the measured cursor and walking it, so the cursor's own view of the records is part of
 * what is compared.
 */
#include "data/RowCount.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "tests/support/OnEachStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using RowCountTest = OnEachStore;

TEST_P(RowCountTest, CountsByTheLastIdAndLeavesTheCursorOnTheLastRecord) {
    struct Case {
        QStringList titles;
        int count;
        std::vector<int> visitedIds;
    } cases[] = {
        // An empty table counts one: its Last and First records both read id 0.
        {{}, 1, {0}},
        {{QStringLiteral("Одна")}, 1, {1}},
        {{QStringLiteral("Раз"), QStringLiteral("Два"), QStringLiteral("Три")}, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // A new folder for each case lets the ids start at 1 again, which the expected ids rely
        // on.
        TestDirectory fresh(usableStore());
        fresh.addLectures(c.titles);
        TableCursor cursor(fresh.database(), QStringLiteral("lection"));
        std::vector<int> visited;
        EXPECT_EQ(
            countRecords(cursor,
                         [&](TableCursor& at) { visited.push_back(at.fieldInteger(QStringLiteral("id"))); }),
            c.count);
        EXPECT_EQ(visited, c.visitedIds);
        // The cursor must stay usable after the count: with three titles it reads "Три", with no
        // records an empty text.
        EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")),
                  c.titles.isEmpty() ? QString() : c.titles.last());
    }
}

TEST_P(RowCountTest, GapsInTheIdsDoNotChangeTheCount) {
    folder.addQuestions(6);
    // Ids 1, 3, 4 and 6 remain: four records, though the last id is still 6.
    folder.execute(QStringLiteral("DELETE FROM test WHERE id IN (2, 5)"));
    TableCursor cursor(folder.database(), QStringLiteral("test"));
    EXPECT_EQ(countRecords(cursor), 4);
}

// The walk the one-statement read stands for: First, then the field and Next, count times.
struct Walk {
    QStringList texts;
    qint64 rowid;
    bool atEnd;
};

// The reference walk. Next follows every read, the last one too, so with five records and a count
// of 5 the fifth Next is tried from the last record, and a count of 7 goes on reading there. A
// count of 0 leaves just First.
Walk stepByStep(TableCursor& cursor, int count) {
    Walk walk;
    cursor.first();
    for (int i = 0; i < count; ++i) {
        walk.texts << cursor.fieldText(QStringLiteral("lection"));
        cursor.next();
    }
    walk.rowid = cursor.currentRowid();
    walk.atEnd = cursor.atEnd();
    return walk;
}

// No First here: walkFieldTexts has to start from the first record by itself, even where the
// case's change has moved the cursor.
Walk inOneRead(TableCursor& cursor, int count) {
    Walk walk;
    walk.texts = walkFieldTexts(cursor, QStringLiteral("lection"), count);
    walk.rowid = cursor.currentRowid();
    walk.atEnd = cursor.atEnd();
    return walk;
}

// On the file only: each case opens a second connection over the same base.mdb.
TEST(RowCountWalkTest, TheWalkReadInOneStatementReadsAndEndsAsTheStepsDo) {
    const QStringList five = {QStringLiteral("Раз"), QStringLiteral("Два"), QStringLiteral("Три"),
                              QStringLiteral("Четыре"), QStringLiteral("Пять")};
    struct Case {
        const char* name;
        QStringList titles;
        int count;
        // Run on a second cursor over the table after the measured one opened, or on the measured one.
        std::function<void(TableCursor& measured, TableCursor& other)> change;
    } cases[] = {
        {"empty table", {}, 1, {}},
        {"every record", five, 5, {}},
        {"fewer than the records", five, 3, {}},
        {"more than the records", five, 7, {}},
        {"none", five, 0, {}},
        {"a gap in the rowids", five, 4,
         [](TableCursor& measured, TableCursor&) {
             // Rowids 1, 3, 4 and 5 remain, so a count of 4 covers exactly what is left.
             measured.moveToRowid(2);
             measured.deleteRecord();
         }},
        {"a record added by another cursor is not seen", five, 6,
         [](TableCursor&, TableCursor& other) {
             other.insert();
             other.setFieldText(QStringLiteral("lection"), QStringLiteral("Шесть"));
             other.post();
         }},
        {"a record added by this cursor is seen", five, 6,
         [](TableCursor& measured, TableCursor&) {
             measured.insert();
             measured.setFieldText(QStringLiteral("lection"), QStringLiteral("Шесть"));
             measured.post();
         }},
        {"a record another cursor changed keeps its title", five, 5,
         [](TableCursor&, TableCursor& other) {
             other.moveToRowid(3);
             other.edit();
             other.setFieldText(QStringLiteral("lection"), QStringLiteral("Другая"));
             other.post();
         }},
        {"a record another cursor deleted is still seen", five, 5,
         [](TableCursor&, TableCursor& other) {
             // Rowid 5 is the last record, so this case also compares where the two walks end.
             other.moveToRowid(5);
             other.deleteRecord();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk expected;
        Walk actual;
        for (const bool oneRead : {false, true}) {
            // The change alters the table, so the second walk cannot reuse the first one's folder.
            TestDirectory folder;
            folder.addLectures(c.titles);
            TableCursor measured(folder.database(), QStringLiteral("lection"));
            // The measured cursor is opened and placed before the other one changes anything; the
            // cases about changes it does not see depend on this order.
            measured.first();
            const std::unique_ptr<Database> otherConnection = folder.separateConnection();
            TableCursor other(*otherConnection, QStringLiteral("lection"));
            // Cases without a change hold an empty std::function, and calling that would throw.
            if (c.change) {
                c.change(measured, other);
            }
            (oneRead ? actual : expected) =
                oneRead ? inOneRead(measured, c.count) : stepByStep(measured, c.count);
        }
        EXPECT_EQ(actual.texts, expected.texts);
        EXPECT_EQ(actual.rowid, expected.rowid);
        EXPECT_EQ(actual.atEnd, expected.atEnd);
    }
}

LARVENTA_ON_EACH_STORE(RowCountTest);

} // namespace
