/*
 * Copies a database with backupTo, first while a second connection holds an open write, then onto
 * names where the copy must fail. The copy is opened as a database of its own and its lectures are
 * compared with those of the source.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "tests/support/TestDirectory.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList lectures(Database& database) {
    Statement select = database.prepare(QStringLiteral("SELECT lection FROM lection ORDER BY id"));
    QStringList titles;
    while (select.step()) {
        titles << select.text(0);
    }
    return titles;
}

TEST(DatabaseBackupTest, TheCopyHoldsWhatIsCommittedWhileAnotherConnectionIsInsideAWrite) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    TestDirectory folder;
    folder.addLectures({QStringLiteral("Первая"), QStringLiteral("Вторая")});
    Database writer(QStringLiteral("base.mdb"));
    // IMMEDIATE takes the write lock at once. The backup has to run between the insertion and the
    // COMMIT, or there would be no unfinished write for it to leave out.
    writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
    writer.execute(QStringLiteral("INSERT INTO lection (lection) VALUES ('Не записана')"));

    folder.database().backupTo(QStringLiteral("copy.mdb"));
    writer.execute(QStringLiteral("COMMIT"));

    Database copy(QStringLiteral("copy.mdb"));
    Statement check = copy.prepare(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
    EXPECT_EQ(lectures(copy), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
    // The third lecture did reach the source, so its absence from the copy is due to the moment of
    // copying and not to a failed insertion.
    EXPECT_EQ(lectures(folder.database()).size(), 3);
}

TEST(DatabaseBackupTest, ACopyNeverReplacesAFileAndAFailedCopyLeavesNone) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    TestDirectory folder;
    folder.writeFile(QStringLiteral("copy.mdb"), QByteArrayLiteral("keep me"));
    EXPECT_THROW(folder.database().backupTo(QStringLiteral("copy.mdb")), DatabaseError);
    EXPECT_EQ(folder.readFile(QStringLiteral("copy.mdb")), QByteArrayLiteral("keep me"));

    EXPECT_THROW(folder.database().backupTo(QStringLiteral("missing/copy.mdb")), DatabaseError);
    // The missing folder must not be created on the way to the error.
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("missing"))).exists());
}

} // namespace
