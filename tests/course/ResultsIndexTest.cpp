/*
 * Checks that rebuilding the index brings the vremen table and the returned listing into line with
 * the result files, and that it writes no more records than it must. Passing the same
 * ResultsIndex::Known to successive rebuilds makes them reopenings, which may skip files already
 * read; a rebuild without it reads everything and serves as the yardstick. What was written is
 * seen through a log table that a trigger fills and written() empties, so the order of rebuilds
 * and calls of written() matters in each test. The last two tests let a second connection change
 * or lock the database.
 */
#include "course/ResultsIndex.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "tests/course/ResultLines.h"
#include "tests/support/EntriesThatAreNoFiles.h"
#include "tests/support/TestDirectory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// The index in vremen over result files written into usersfile; every update of a record is logged
// by a trigger, so that what the rebuild wrote can be told from what it left.
class ResultsIndexTest : public ::testing::Test {
protected:
    void SetUp() override { folder.logWrites(QStringLiteral("vremen"), QStringLiteral("written")); }
    // A full read: no Known is passed and the cursor is new, so nothing learned by an earlier
    // rebuild can be used.
    ResultsListing rebuild() {
        TableCursor records(folder.database(), QStringLiteral("vremen"));
        return ResultsIndex::rebuild(folder.database(), records);
    }
    // Runs a query and joins the given number of columns of each row with "|". A field without a
    // value becomes an empty part, so record 9 further down reads "9|старый9.dat|||9||||".
    QStringList rows(const QString& sql, int columns) {
        Statement found = folder.database().prepare(sql);
        QStringList values;
        while (found.step()) {
            QStringList fields;
            for (int column = 0; column < columns; ++column) {
                fields << found.text(column);
            }
            values << fields.join(QLatin1Char('|'));
        }
        return values;
    }
    // id, listname, data, group, ball, procent, ocenka, fam, nam in storage order.
    QStringList vremen() {
        // On SQLite the rows are ordered by rowid and otherwise by id. group is a keyword of SQL
        // and has to be quoted as a column name.
        return rows(
            QStringLiteral("SELECT id, listname, data, \"group\", ball, procent, ocenka, fam, nam "
                           "FROM vremen ORDER BY %1")
                .arg(suiteStore() == StoreKind::SQLite ? QStringLiteral("rowid") : QStringLiteral("id")),
            9);
    }
    // Returns the ids logged since the last call and empties the log. Tests also call it just to
    // discard what their own preparations logged.
    QStringList written() {
        QStringList ids = rows(QStringLiteral("SELECT id FROM written ORDER BY seq"), 1);
        folder.execute(QStringLiteral("DELETE FROM written"));
        return ids;
    }

    // The listing and vremen are what a full read gives, and the full read finds nothing to write.
    void expectAsAFullRead(const ResultsListing& listing) {
        // The table is copied before the full read, which would otherwise repair a wrong record
        // before it could be compared. The log must be empty on entry, as ids left from earlier
        // writes would fail the last check, and it is empty again on return.
        const QStringList table = vremen();
        const ResultsListing full = rebuild();
        EXPECT_EQ(listing.names, full.names);
        EXPECT_EQ(listing.dates, full.dates);
        EXPECT_EQ(listing.points, full.points);
        EXPECT_EQ(listing.leftOut, full.leftOut);
        EXPECT_EQ(table, vremen());
        EXPECT_EQ(written(), QStringList()) << "the full read finds every record as it should be";
    }
    // Puts back ids taken by written(), so that a look in between does not hide them.
    void restoreWritten(const QStringList& ids) {
        // The ids go straight into the log table in the order given; vremen is not touched.
        for (const QString& id : ids) {
            folder.execute(QStringLiteral("INSERT INTO written (id) VALUES (%1)").arg(id.toInt()));
        }
    }

    TestDirectory folder;
    const ScoredAttempt antonov{QStringLiteral("Антонов"), QStringLiteral("Антон"), 10,
                                QStringLiteral("01.09.2010")};
    const ScoredAttempt borisov{QStringLiteral("Борисов"), QStringLiteral("Борис"), 30,
                                QStringLiteral("02.09.2010"), QStringLiteral("ИВТ-22")};
};

TEST_F(ResultsIndexTest, RecordNHoldsTheNthScoredFileAndTheListsAgreeWithTheRecords) {
    writeResult(folder, antonov);
    // Андреев sorts before Антонов, yet Антонов gets record 1: an open attempt takes no number, so
    // the ids run without gaps over the scored files.
    writeResult(folder, QStringLiteral("Андреев Открытый.dat"), antonov.openLines());
    writeResult(folder, borisov);
    const ResultsListing listing = rebuild();
    EXPECT_EQ(listing.names, (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Борисов Борис")}));
    EXPECT_EQ(listing.dates, (QStringList{QStringLiteral("01.09.2010"), QStringLiteral("02.09.2010")}));
    EXPECT_EQ(listing.points, (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
    EXPECT_TRUE(listing.leftOut.isEmpty()) << "an attempt not handed in yet is no fault";
    EXPECT_EQ(listing.open, 1);
    // The listing shows the date as 01.09.2010 while the table holds it as 2010-09-01. 10 of 40
    // points are 25 percent and 30 are 75.
    EXPECT_EQ(vremen(), (QStringList{
                            QStringLiteral("1|Антонов Антон.dat|2010-09-01|ИВТ-21|10|25|3|Антонов|Антон"),
                            QStringLiteral("2|Борисов Борис.dat|2010-09-02|ИВТ-22|30|75|4|Борисов|Борис"),
                        }));
}

// Entries that are no files and a file with a byte Windows-1251 has no character for are left out and
// named, in directory order among the files refused at reading, by a first and by a reopened index.
TEST_F(ResultsIndexTest, WhatIsNoResultFileIsLeftOutAndNamedInDirectoryOrder) {
    writeResult(folder, antonov);
    writeResult(folder, borisov);
    writeResult(folder, QStringLiteral("Андреев Открытый.dat"), antonov.openLines());
    QByteArray undefinedByte = os::encodeLines(borisov.lines());
    undefinedByte.replace(QByteArray("\r\n\xC1\xEE\xF0\xE8\xF1"), QByteArray("\r\n\xC1\xEE\x98\xE8\xF1"));
    folder.writeFile(QStringLiteral("usersfile/Борисов Второй.dat"), undefinedByte);
    const EntriesThatAreNoFiles entries(folder.file(QStringLiteral("usersfile")));
    QStringList expected = entries.named();
    // Position 1 is where this file falls in directory order among the entries that are no files;
    // the messages must not be grouped by kind.
    expected.insert(1, QStringLiteral("«Борисов Второй.dat»: в строке 42 байт 0x98, которому в кодировке "
                                      "Windows-1251 нет знака"));
    TableCursor records(folder.database(), QStringLiteral("vremen"));
    // Cursor and Known live outside the loop, so the second and third passes reopen what the first
    // one read.
    ResultsIndex::Known known;
    for (const char* reading : {"first", "reopened", "reopened with nothing to write"}) {
        SCOPED_TRACE(reading);
        const ResultsListing listing = ResultsIndex::rebuild(folder.database(), records, {}, &known);
        EXPECT_EQ(listing.names, (QStringList{antonov.stem(), borisov.stem()}));
        EXPECT_EQ(listing.leftOut, expected);
        // Each message has its stamp, so the two lists must stay equally long.
        EXPECT_EQ(listing.leftOutStamps.size(), expected.size());
        // The open attempt is counted in the first two passes. It is deleted after the second, so
        // the third counts 0.
        EXPECT_EQ(listing.open, std::string_view(reading) == "reopened with nothing to write" ? 0 : 1)
            << "counted, not left out";
        EXPECT_EQ(vremen().size(), 2);
        // The files are removed after the second pass has been checked, so the third sees a
        // directory with fewer files. removeAt(1) takes back the message inserted above.
        if (std::string_view(reading) == "reopened") {
            ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("usersfile/Андреев Открытый.dat"))));
            ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("usersfile/Борисов Второй.dat"))));
            expected.removeAt(1);
        }
    }
    // Opening a pipe for reading can wait for a writer without end, so the rebuild must recognise
    // it without opening it.
    EXPECT_FALSE(entries.pipeOpened());
}

TEST_F(ResultsIndexTest, ARecordIsWrittenOnlyWhenItsAttemptChangedAndRecordsAboveAreKept) {
    // Two files need the records 1 and 2. Record 2 exists with stale contents, record 1 is
    // missing, and record 9 lies above the number of files.
    folder.execute(QStringLiteral("INSERT INTO vremen (id, listname, ball) VALUES (2, 'старый.dat', 1), "
                                  "(9, 'старый9.dat', 9)"));
    writeResult(folder, antonov);
    writeResult(folder, borisov);
    // Discards whatever the preparation above logged, so that the next check sees the rebuild
    // alone.
    written();
    rebuild();
    EXPECT_EQ(written(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}))
        << "1 added, 2 changed in place";
    EXPECT_EQ(vremen().size(), 3);
    EXPECT_TRUE(vremen().contains(QStringLiteral("9|старый9.dat|||9||||"))) << "9 is kept as it was";

    rebuild();
    EXPECT_EQ(written(), QStringList()) << "coming back to the same files writes nothing";

    ScoredAttempt later = borisov;
    // Only this file changes, so only record 2 may be written, and its percentage goes from 75 to
    // 100.
    later.points = 40;
    writeResult(folder, later);
    rebuild();
    EXPECT_EQ(written(), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(
        vremen().contains(QStringLiteral("2|Борисов Борис.dat|2010-09-02|ИВТ-22|40|100|4|Борисов|Борис")));
}

TEST_F(ResultsIndexTest, AFailedWriteLeavesTheTableAsItWas) {
    writeResult(folder, antonov);
    writeResult(folder, borisov);
    rebuild();
    const QStringList before = vremen();
    ScoredAttempt changed = antonov;
    // Record 1 has to change as well. Were record 2 the only one to write, nothing would have been
    // written before the failure and the rollback would go untested.
    changed.points = 20;
    writeResult(folder, changed);
    // The refusal applies to updates of record 2 alone, so the rebuild gets past record 1 and then
    // fails.
    folder.refuseWrites(QStringLiteral("AFTER UPDATE"), QStringLiteral("vremen"), QStringLiteral("no room"),
                        QStringLiteral("NEW.id = 2"));
    ScoredAttempt alsoChanged = borisov;
    alsoChanged.points = 20;
    writeResult(folder, alsoChanged);
    EXPECT_ANY_THROW(rebuild());
    EXPECT_EQ(vremen(), before) << "record 1, written before the failure, is rolled back";
}

// A file's modification time set as given, so that a rewrite can keep or change it.
void setModified(const TestDirectory& folder, const QString& fileName, const QDateTime& when) {
    QFile file(folder.file(QStringLiteral("usersfile/") + fileName));
    // The time is set on an open file. ReadWrite keeps the contents, whereas WriteOnly alone would
    // empty the file and change the size that the tests rely on.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST_F(ResultsIndexTest, AReopenedIndexReadsOnlyNewOrChangedFilesAndListsAsAFullReadDoes) {
    TableCursor records(folder.database(), QStringLiteral("vremen"));
    ResultsIndex::Known known;
    const auto reopened = [&] { return ResultsIndex::rebuild(folder.database(), records, {}, &known); };
    // The full read needs an empty log and empties it again. The ids logged so far are therefore
    // set aside and put back, and a caller can still check what the reopening wrote.
    const auto sameAsAFullRead = [&](const ResultsListing& listing) {
        const QStringList writtenBefore = written();
        expectAsAFullRead(listing);
        restoreWritten(writtenBefore);
    };
    const QString antonovFile = antonov.stem() + QStringLiteral(".dat");
    // An hour in the past, so a file written now gets a different time, and the time a minute
    // later used below is distinct from both.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    writeResult(folder, antonov);
    writeResult(folder, QStringLiteral("Андреев Открытый.dat"), antonov.openLines());
    writeResult(folder, borisov);
    setModified(folder, antonovFile, stamp);
    sameAsAFullRead(reopened());
    written();

    sameAsAFullRead(reopened());
    EXPECT_EQ(written(), QStringList()) << "nothing changed, nothing written";

    // The same size and modification time: the file counts as the one already read.
    ScoredAttempt sameSize = antonov;
    // 10 and 20 points have the same number of digits, and so have 25 and 50 percent, so the file
    // keeps its length; the ASSERT below makes sure of it.
    sameSize.points = 20;
    const qint64 size = QFileInfo(folder.file(QStringLiteral("usersfile/") + antonovFile)).size();
    writeResult(folder, sameSize);
    ASSERT_EQ(QFileInfo(folder.file(QStringLiteral("usersfile/") + antonovFile)).size(), size);
    // Writing has changed the modification time, so it is set back afterwards and not before.
    setModified(folder, antonovFile, stamp);
    // The file now says 20 and the listing still 10. Name, size and time together decide whether a
    // file is read, so a change that keeps all three goes unnoticed by a reopening.
    EXPECT_EQ(reopened().points, (QStringList{QStringLiteral("10"), QStringLiteral("30")}))
        << "a file of the same name, size and time is not read again";

    // Each case changes one of the two marks. The first keeps the size and moves the time by a
    // minute; the second keeps that later time and has 5 points, one digit fewer, so just the size
    // differs.
    struct Case {
        const char* change;
        ScoredAttempt attempt;
        QDateTime modified;
        QString points;
    } cases[] = {
        {"a later time", sameSize, stamp.addSecs(60), QStringLiteral("20")},
        {"another size", ScoredAttempt{antonov.surname, antonov.firstName, 5, antonov.date},
         stamp.addSecs(60), QStringLiteral("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        writeResult(folder, c.attempt);
        setModified(folder, antonovFile, c.modified);
        const ResultsListing listing = reopened();
        EXPECT_EQ(listing.points, (QStringList{c.points, QStringLiteral("30")}));
        EXPECT_EQ(written(), QStringList{QStringLiteral("1")});
        sameAsAFullRead(listing);
    }

    // With Антонов gone, Борисов moves from record 2 to record 1. The listing is then compared
    // with a full read over the same directory.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("usersfile/") + antonovFile)));
    const ResultsListing withoutAntonov = reopened();
    EXPECT_EQ(withoutAntonov.names, QStringList{borisov.stem()}) << "a removed file is no longer listed";
    sameAsAFullRead(withoutAntonov);
}

// Files come and go anywhere in the directory between reopenings. Each reopening lists and writes
// what a full read does, writes only the records whose file changed, and still knows a file that
// moved to another place of the listing: Ильин's file, rewritten behind the index with the same
// size and time, is not read again.
TEST_F(ResultsIndexTest, AReopenedIndexFollowsFilesAddedRemovedAndRenamedAnywhere) {
    TableCursor records(folder.database(), QStringLiteral("vremen"));
    ResultsIndex::Known known;
    // The attempts share the first name and the date, so surname and points tell them apart and
    // the surname decides the place in the listing.
    const auto attempt = [](const QString& surname, int points) {
        return ScoredAttempt{surname, QStringLiteral("Ян"), points, QStringLiteral("01.09.2010")};
    };
    const auto path = [&](const QString& surname) {
        return folder.file(QStringLiteral("usersfile/") + surname + QStringLiteral(" Ян.dat"));
    };
    const ScoredAttempt ilyin = attempt(QStringLiteral("Ильин"), 10);
    const QDateTime ilyinStamp = QDateTime::currentDateTime().addSecs(-3600);
    // This start gives Борисов record 1, Дмитриев 2, Жуков 3 and Ильин 4; the steps below build on
    // one another from here.
    for (const ScoredAttempt& written :
         {attempt(QStringLiteral("Борисов"), 11), attempt(QStringLiteral("Дмитриев"), 12),
          attempt(QStringLiteral("Жуков"), 13), ilyin}) {
        writeResult(folder, written);
    }
    setModified(folder, ilyin.stem() + QStringLiteral(".dat"), ilyinStamp);
    ResultsIndex::rebuild(folder.database(), records, {}, &known);
    written();

    // writtenIds are the records whose contents differ after the change. Алексеев in first place
    // shifts the others, so 1 to 5 are written. Removing Борисов, the second of six, moves four
    // files up: 2 to 5 are written and 6 stays as it was. Removing the last file writes nothing.
    struct Step {
        const char* change;
        std::function<void()> make;
        QStringList names;
        QStringList writtenIds;
    } steps[] = {
        {"a file added before the others",
         [&] { writeResult(folder, attempt(QStringLiteral("Алексеев"), 14)); },
         {QStringLiteral("Алексеев"), QStringLiteral("Борисов"), QStringLiteral("Дмитриев"),
          QStringLiteral("Жуков"), QStringLiteral("Ильин")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5")}},
        {"a file added in the middle",
         [&] { writeResult(folder, attempt(QStringLiteral("Васильев"), 15)); },
         {QStringLiteral("Алексеев"), QStringLiteral("Борисов"), QStringLiteral("Васильев"),
          QStringLiteral("Дмитриев"), QStringLiteral("Жуков"), QStringLiteral("Ильин")},
         {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}},
        {"a file removed in the middle",
         [&] { ASSERT_TRUE(QFile::remove(path(QStringLiteral("Борисов")))); },
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Жуков"), QStringLiteral("Ильин")},
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}},
        {"a file renamed, its size and time kept",
         [&] { ASSERT_TRUE(QFile::rename(path(QStringLiteral("Жуков")), path(QStringLiteral("Яковлев")))); },
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Ильин"), QStringLiteral("Яковлев")},
         {QStringLiteral("4"), QStringLiteral("5")}},
        {"a file that can no longer be read",
         [&] {
             // An open attempt takes the place of the scored one, so Ильин and Яковлев move to
             // records 3 and 4, while record 5 still holds Яковлев. When the file is scored again,
             // 3 and 4 are written and 5 already fits.
             writeResult(folder, QStringLiteral("Дмитриев Ян.dat"),
                         attempt(QStringLiteral("Дмитриев"), 12).openLines());
         },
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Ильин"),
          QStringLiteral("Яковлев")},
         {QStringLiteral("3"), QStringLiteral("4")}},
        {"the same file readable again",
         [&] { writeResult(folder, attempt(QStringLiteral("Дмитриев"), 12)); },
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Ильин"), QStringLiteral("Яковлев")},
         {QStringLiteral("3"), QStringLiteral("4")}},
        {"nothing changed",
         [] {},
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Ильин"), QStringLiteral("Яковлев")},
         {}},
        {"the last file removed",
         [&] { ASSERT_TRUE(QFile::remove(path(QStringLiteral("Яковлев")))); },
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Ильин")},
         {}},
        {"nothing changed after it",
         [] {},
         {QStringLiteral("Алексеев"), QStringLiteral("Васильев"), QStringLiteral("Дмитриев"),
          QStringLiteral("Ильин")},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        ScoredAttempt rewritten = ilyin;
        // Ильин's file says 20 during the reopening, with its old size and time. If the index read
        // it again after it moved to another place, the listing would show 20 and not 10.
        rewritten.points = 20;
        writeResult(folder, rewritten);
        setModified(folder, ilyin.stem() + QStringLiteral(".dat"), ilyinStamp);
        const ResultsListing listing = ResultsIndex::rebuild(folder.database(), records, {}, &known);
        QStringList names = listing.names;
        for (QString& name : names) {
            // Removes the first name, a blank and two letters, so that the steps can list surnames
            // alone.
            name.chop(3);
        }
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(listing.points[listing.names.indexOf(ilyin.stem())], QStringLiteral("10"))
            << "the file of the same name, size and time is not read again";
        // Checked before the full read below, which needs the log empty.
        EXPECT_EQ(written(), step.writtenIds);

        // The full read looks at the contents, so the true file with 10 points must be back before
        // the comparison, again with the stamp that Known holds.
        writeResult(folder, ilyin);
        setModified(folder, ilyin.stem() + QStringLiteral(".dat"), ilyinStamp);
        expectAsAFullRead(listing);
    }
}

TEST_F(ResultsIndexTest, AReopenedIndexLooksAgainAtRecordsChangedBehindIt) {
    LARVENTA_ONLY_ON_BASE_MDB(
        "on a server the scratch table is the session's own, out of other programs' reach");
    writeResult(folder, antonov);
    writeResult(folder, borisov);
    TableCursor records(folder.database(), QStringLiteral("vremen"));
    ResultsIndex::Known known;
    const auto reopened = [&] { return ResultsIndex::rebuild(folder.database(), records, {}, &known); };
    reopened();
    const QStringList expected = vremen();
    written();

    {
        Database otherProgram(folder.database().path());
        otherProgram.execute(QStringLiteral("UPDATE vremen SET ball = 99 WHERE id = 1"));
    }
    // Drops the id logged for the foreign update itself, so the next check shows what the
    // reopening wrote.
    written();
    // No file has changed, so the names, sizes and times alone would give no reason to write. The
    // index also has to notice that the table is no longer as it left it.
    reopened();
    EXPECT_EQ(written(), QStringList{QStringLiteral("1")}) << "a commit by another connection";
    EXPECT_EQ(vremen(), expected);

    // This change goes through the connection and the cursor that the index itself uses, so
    // watching for commits of other connections would not reveal it.
    records.moveToRowid(2);
    records.edit();
    records.setFieldText(QStringLiteral("fam"), QStringLiteral("Другой"));
    records.post();
    written();
    reopened();
    EXPECT_EQ(written(), QStringList{QStringLiteral("2")}) << "a change through the cursor itself";
    EXPECT_EQ(vremen(), expected);
}

// A teacher coming back to the results while a student's program is writing to base.mdb: with nothing
// to write the index takes no write lock, so it neither waits for the other write nor fails after the
// wait with "database is locked".
TEST_F(ResultsIndexTest, AReopenedIndexWithNothingToWriteDoesNotWaitForAnotherProgramsWrite) {
    LARVENTA_ONLY_ON_BASE_MDB("on a server the scratch table is the session's own and no write waits for it");
    writeResult(folder, antonov);
    writeResult(folder, borisov);
    TableCursor records(folder.database(), QStringLiteral("vremen"));
    ResultsIndex::Known known;
    const auto reopened = [&] { return ResultsIndex::rebuild(folder.database(), records, {}, &known); };
    // Fills Known and writes both records, so the reopening below has nothing left to write.
    const ResultsListing first = reopened();
    written();

    Database otherProgram(folder.database().path());
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK. Setting uroven
    // to itself makes it a real write that changes no value.
    otherProgram.execute(QStringLiteral("BEGIN IMMEDIATE"));
    otherProgram.execute(QStringLiteral("UPDATE users SET uroven = uroven"));
    ResultsListing again;
    ASSERT_NO_THROW(again = reopened()) << "the reopening waited for the other program's write, in vain";
    EXPECT_EQ(again.names, first.names);
    EXPECT_EQ(again.points, first.points);
    // Releases the lock before the part that follows, where the index does have a record to write.
    otherProgram.execute(QStringLiteral("ROLLBACK"));

    ScoredAttempt later = borisov;
    later.points = 40;
    writeResult(folder, later);
    EXPECT_EQ(reopened().points, (QStringList{QStringLiteral("10"), QStringLiteral("40")}));
    EXPECT_EQ(written(), QStringList{QStringLiteral("2")}) << "a changed file is still written";
    // The log has just been emptied and this reopening finds nothing to write, so the comparison
    // starts with an empty log as it requires.
    expectAsAFullRead(reopened());
}

} // namespace
