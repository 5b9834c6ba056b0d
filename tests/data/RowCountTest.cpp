#include "data/RowCount.h"
#include "data/TableCursor.h"
#include "support/OnEachStore.h"

#include <gtest/gtest.h>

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
        TestDirectory fresh(usableStore());
        fresh.addLectures(c.titles);
        TableCursor cursor(fresh.database(), QStringLiteral("lection"));
        std::vector<int> visited;
        EXPECT_EQ(
            countRecords(cursor,
                         [&](TableCursor& at) { visited.push_back(at.fieldInteger(QStringLiteral("id"))); }),
            c.count);
        EXPECT_EQ(visited, c.visitedIds);
        EXPECT_EQ(cursor.fieldText(QStringLiteral("lection")),
                  c.titles.isEmpty() ? QString() : c.titles.last());
    }
}

TEST_P(RowCountTest, GapsInTheIdsDoNotChangeTheCount) {
    folder.addQuestions(6);
    folder.execute(QStringLiteral("DELETE FROM test WHERE id IN (2, 5)"));
    TableCursor cursor(folder.database(), QStringLiteral("test"));
    EXPECT_EQ(countRecords(cursor), 4);
}

LARVENTA_ON_EACH_STORE(RowCountTest);

} // namespace
