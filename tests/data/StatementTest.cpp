#include "data/Database.h"
#include "data/Errors.h"
#include "data/Schema.h"
#include "data/TableCursor.h"
#include "tests/support/OnEachStore.h"

#include <gtest/gtest.h>

namespace {

class StatementTest : public OnEachStore {};

// Either store refuses these when the statement is prepared, before a value is bound or a row read.
struct BadStatement {
    const char* what;
    const char* sql;
};
const BadStatement badStatements[] = {
    {"misspelt", "SELEKT lection FROM lection"},
    {"unfinished", "SELECT lection FROM"},
    {"an unknown table", "SELECT lection FROM no_such_table"},
    {"an unknown field", "SELECT no_such_field FROM lection WHERE id = ?1"},
    {"an unknown field written", "UPDATE lection SET no_such_field = ?1 WHERE id = ?2"},
    {"an unknown function", "SELECT no_such_function(lection) FROM lection"},
};

TEST_P(StatementTest, ABadStatementFailsWhenPreparedAndLeavesTheTransactionUsable) {
    Database& database = folder.database();
    for (const BadStatement& c : badStatements) {
        SCOPED_TRACE(c.what);
        database.execute(QStringLiteral("DELETE FROM lection"));
        EXPECT_THROW(database.prepare(QString::fromUtf8(c.sql)), DatabaseError);
        // Inside a transaction the refusal reaches the work at once, and what the work did before it
        // and after it (once the caller has handled it) is written together.
        database.transaction([&] {
            database.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('до')"));
            EXPECT_THROW(database.prepare(QString::fromUtf8(c.sql)), DatabaseError);
            database.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('после')"));
        });
        Statement count = database.prepare(QStringLiteral("SELECT count(*) FROM lection"));
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.integer(0), 2);
    }
}

// Statements whose parameters take their type from the values bound to them are sound, in a
// transaction too.
TEST_P(StatementTest, AStatementTypedByItsValuesPreparesAndRuns) {
    Database& database = folder.database();
    database.execute(QStringLiteral("DELETE FROM lection"));
    const char* const typedByTheValues[] = {"SELECT ?1", "SELECT ?1 IS NULL", "SELECT ?1 || ?2"};
    for (const char* sql : typedByTheValues) {
        SCOPED_TRACE(sql);
        database.transaction([&] {
            Statement statement = database.prepare(QString::fromUtf8(sql));
            statement.bindText(1, QStringLiteral("а"));
            if (QByteArray(sql).contains("?2")) {
                statement.bindText(2, QStringLiteral("б"));
            }
            ASSERT_TRUE(statement.step());
            EXPECT_FALSE(statement.isNull(0));
            database.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('в')"));
        });
    }
    Statement count = database.prepare(QStringLiteral("SELECT count(*) FROM lection"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 3);
}

// Accounts and roles are the server's: a file has none, and lets everyone in.
TEST_P(StatementTest, OnlyAServerKeepsAccounts) {
    StoreAccounts* accounts = folder.database().accounts();
    EXPECT_EQ(accounts != nullptr, GetParam() == StoreKind::PostgreSQL);
    if (accounts) {
        EXPECT_FALSE(accounts->labRole().isEmpty());
    }
}

LARVENTA_ON_EACH_STORE(StatementTest);

class RecordNumberTest : public OnEachStore {
protected:
    qint64 addLecture(const QString& title) {
        TableCursor lectures(folder.database(), QStringLiteral("lection"));
        lectures.insert();
        lectures.setFieldText(QStringLiteral("lection"), title);
        lectures.post();
        return lectures.currentRowid();
    }
    const TableSpec& lection = Schema::table(QStringLiteral("lection"));
};

// A number given out once stays given out, its record deleted or not, and a table told to go on
// past a number (its records copied in with theirs) gives the next one.
TEST_P(RecordNumberTest, TheHighestNumberGivenOutStaysAndNumberingGoesOnPastTheOneSet) {
    Database& database = folder.database();
    EXPECT_EQ(database.highestRecordNumber(lection), 0);
    const qint64 first = addLecture(QStringLiteral("Первая"));
    const qint64 second = addLecture(QStringLiteral("Вторая"));
    EXPECT_EQ(database.highestRecordNumber(lection), second);
    database.execute(QStringLiteral("DELETE FROM lection WHERE id = %1").arg(second));
    EXPECT_EQ(database.highestRecordNumber(lection), second) << "deleted, still given out";
    EXPECT_EQ(addLecture(QStringLiteral("Третья")), second + 1);

    database.numberRecordsAfter(lection, 100);
    EXPECT_EQ(addLecture(QStringLiteral("Четвёртая")), 101);
    EXPECT_EQ(database.highestRecordNumber(lection), 101);
    EXPECT_GT(first, 0);
}

LARVENTA_ON_EACH_STORE(RecordNumberTest);

} // namespace
