#include "data/Database.h"
#include "data/Errors.h"
#include "data/TableCursor.h"
#include "support/OnEachStore.h"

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

LARVENTA_ON_EACH_STORE(TransactionTest);

} // namespace
