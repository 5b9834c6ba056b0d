#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "tests/support/OnEachStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Writes through a window's cursor inside one transaction of its connection, read back through
// another connection, which sees only what was committed.
class TransactionTest : public OnEachStore {
protected:
    QStringList storedTitles() {
        const std::unique_ptr<Database> reader = folder.separateConnection();
        Statement titles = reader->prepare(QStringLiteral("SELECT lection FROM lection ORDER BY id"));
        QStringList stored;
        while (titles.step()) {
            stored << titles.text(0);
        }
        return stored;
    }
    void add(TableCursor& cursor, const QString& title) {
        cursor.insert();
        cursor.setFieldText(QStringLiteral("lection"), title);
        cursor.post();
    }
    // The titles the cursor shows, walked from the first record.
    QStringList shown(TableCursor& cursor) {
        QStringList titles;
        for (cursor.first(); !cursor.atEnd(); cursor.next()) {
            titles << cursor.fieldText(QStringLiteral("lection"));
        }
        return titles;
    }

    Database connection{databaseFileName};
    TableCursor lectures{connection, QStringLiteral("lection")};
};

TEST_P(TransactionTest, PostsInsideOneTransactionAreWrittenTogetherAtItsEnd) {
    connection.transaction([&] {
        add(lectures, QStringLiteral("Первая"));
        add(lectures, QStringLiteral("Вторая"));
        EXPECT_TRUE(storedTitles().isEmpty()) << "nothing is seen before the commit";
    });
    EXPECT_EQ(storedTitles(), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
}

TEST_P(TransactionTest, AFailureUndoesEveryPostOfTheTransaction) {
    EXPECT_THROW(connection.transaction([&] {
        add(lectures, QStringLiteral("Первая"));
        add(lectures, QStringLiteral("Вторая"));
        throw std::runtime_error("the disk is full");
    }),
                 std::runtime_error);
    EXPECT_TRUE(storedTitles().isEmpty());
    add(lectures, QStringLiteral("Третья"));
    EXPECT_EQ(storedTitles(), QStringList{QStringLiteral("Третья")}) << "the connection is usable again";
}

// What a cursor shows after a rolled-back transaction is what the table holds: an addition, a change
// and a deletion made through it are taken back in what it shows, its count and its current record
// (the one it showed before the write).
TEST_P(TransactionTest, ACursorShowsWhatTheTableHoldsAfterARollback) {
    add(lectures, QStringLiteral("Первая"));
    add(lectures, QStringLiteral("Вторая"));
    const auto shown = [&] {
        QStringList titles;
        for (lectures.first(); !lectures.atEnd(); lectures.next()) {
            titles << lectures.fieldText(QStringLiteral("lection"));
        }
        return titles;
    };
    const QStringList before = shown();
    const struct {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"an addition", [&] { add(lectures, QStringLiteral("Третья")); }},
        {"a change",
         [&] {
             lectures.first();
             lectures.edit();
             lectures.setFieldText(QStringLiteral("lection"), QStringLiteral("Другая"));
             lectures.post();
         }},
        {"a deletion",
         [&] {
             lectures.first();
             lectures.deleteRecord();
         }},
        {"all three",
         [&] {
             add(lectures, QStringLiteral("Третья"));
             lectures.first();
             lectures.deleteRecord();
             lectures.edit();
             lectures.setFieldText(QStringLiteral("lection"), QStringLiteral("Другая"));
             lectures.post();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(connection.transaction([&] {
            c.work();
            throw std::runtime_error("the role cannot be made");
        }),
                     std::runtime_error);
        EXPECT_TRUE(before.contains(lectures.fieldText(QStringLiteral("lection"))))
            << "the current record is one the table holds";
        EXPECT_EQ(lectures.recordCount(), 2);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(storedTitles(), before);
    }
}

TEST_P(TransactionTest, AFailureCaughtInsideUndoesOnlyTheInnerWork) {
    const auto countHere = [&] {
        Statement count = connection.prepare(QStringLiteral("SELECT count(*) FROM lection"));
        count.step();
        return count.integer(0);
    };
    connection.transaction([&] {
        add(lectures, QStringLiteral("Первая"));
        try {
            connection.transaction([&] {
                connection.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('Лишняя')"));
                throw std::runtime_error("the inner work fails");
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(countHere(), 1);
        add(lectures, QStringLiteral("Вторая"));
    });
    EXPECT_EQ(storedTitles(), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
}

// The results window posts a record for each of thousands of files in one transaction: what the cursor
// keeps for a rollback is one view of its rows, not one per post, each holding every row added before.
TEST_P(TransactionTest, ACursorKeepsOneViewForARollbackHoweverManyRecordsItPosts) {
    TableCursor other(connection, QStringLiteral("lection"));
    connection.transaction([&] {
        for (int i = 0; i < 300; ++i) {
            add(lectures, QStringLiteral("Лекция %1").arg(i));
        }
        add(other, QStringLiteral("Другая"));
        EXPECT_EQ(connection.heldUndoCount(), 2U) << "one for each cursor that wrote";
    });
    EXPECT_EQ(connection.heldUndoCount(), 0U);
    EXPECT_EQ(storedTitles().size(), 301);
}

// Within a transaction a caught failure of inner work takes back what the inner work showed, and only
// that; a failure of the outer work takes back everything, the inner work that succeeded included.
TEST_P(TransactionTest, ARollbackPutsBackTheViewItsTransactionFound) {
    const auto failingInner = [&](const QString& title) {
        try {
            connection.transaction([&] {
                add(lectures, title);
                throw std::runtime_error("the inner work fails");
            });
        } catch (const std::runtime_error&) {
        }
    };
    connection.transaction([&] {
        add(lectures, QStringLiteral("Первая"));
        failingInner(QStringLiteral("Лишняя"));
        EXPECT_EQ(shown(lectures), QStringList{QStringLiteral("Первая")});
        add(lectures, QStringLiteral("Вторая"));
        failingInner(QStringLiteral("Ещё лишняя"));
        EXPECT_EQ(shown(lectures), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
    });
    const QStringList before = {QStringLiteral("Первая"), QStringLiteral("Вторая")};
    EXPECT_EQ(storedTitles(), before);
    EXPECT_THROW(connection.transaction([&] {
        add(lectures, QStringLiteral("Третья"));
        connection.transaction([&] { add(lectures, QStringLiteral("Четвёртая")); });
        add(lectures, QStringLiteral("Пятая"));
        throw std::runtime_error("the outer work fails");
    }),
                 std::runtime_error);
    EXPECT_EQ(shown(lectures), before);
    EXPECT_EQ(storedTitles(), before);
}

LARVENTA_ON_EACH_STORE(TransactionTest);

} // namespace
