#include "data/Database.h"
#include "data/Errors.h"
#include "data/Schema.h"
#include "tests/support/OnEachStore.h"

#include <gtest/gtest.h>

namespace {

class SchemaCheckTest : public OnEachStore {};

QString checkError(const Database& database) {
    try {
        Schema::check(database);
        return {};
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

TEST_P(SchemaCheckTest, TheTablesAsMadePassAndAMissingFieldIsNamedWithWhatToDo) {
    EXPECT_EQ(checkError(folder.database()), QString());

    folder.execute(QStringLiteral("ALTER TABLE test DROP COLUMN otvet"));
    const QString message = checkError(folder.database());
    EXPECT_TRUE(message.contains(QStringLiteral("нет поля «otvet»"))) << message.toStdString();
    EXPECT_TRUE(message.contains(folder.database().repairAdvice())) << message.toStdString();
    EXPECT_EQ(message.contains(QStringLiteral("--postgres")), GetParam() == StoreKind::PostgreSQL)
        << message.toStdString();
}

// What is kept on the strength of the count must be read again whenever the count cannot tell: on a
// server every reading is a new number.
TEST_P(SchemaCheckTest, OnAServerTheOthersChangeCountNeverRepeats) {
    if (GetParam() != StoreKind::PostgreSQL) {
        GTEST_SKIP() << "a file's count changes only with the others' commits";
    }
    const qint64 first = folder.database().othersChangeCount();
    EXPECT_NE(folder.database().othersChangeCount(), first);
}

LARVENTA_ON_EACH_STORE(SchemaCheckTest);

} // namespace
