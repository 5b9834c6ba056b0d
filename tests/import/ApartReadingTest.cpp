/*
 * Runs work in a separate child process under memory and processor limits and checks what comes
 * back when it finishes or is stopped. It then reads the fixture database through the same kind of
 * child, collecting its progress lines, and finally gives the importer a database one byte past
 * its size limit. The tests share nothing but the fixture path.
 */
#include "data/PasswordVerifier.h"
#include "tools/setup/ApartProcess.h"
#include "tools/setup/JetImport.h"
#include "tools/setup/OldDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString fixture = QStringLiteral(LARVENTA_FIXTURES "/jet/base.mdb");

// Takes memory in blocks, touching every page, until it holds the given amount.
QByteArray take(qint64 bytes) {
    // Earlier blocks stay held while new ones are added, so the use grows by 64 MB a turn: 256 MB
    // takes four turns. Freed blocks could be used again and the ceiling would not be reached.
    std::vector<QByteArray> held;
    for (qint64 taken = 0; taken < bytes; taken += 64 * 1024 * 1024) {
        held.emplace_back(64 * 1024 * 1024, 'x');
    }
    return QByteArray("held");
}

TEST(ApartReadingTest, TheReadingChildIsStoppedAtAFixedCeilingWhateverTheFileAndSurvivesItsFaults) {
    struct Case {
        const char* what;
        std::function<QByteArray()> work;
        ApartLimits limits;
        bool finished;
    } cases[] = {
        {"a real course's memory", [] { return take(256LL * 1024 * 1024); }, oldDatabaseReading, true},
        {"memory past the ceiling", [] { return take(oldDatabaseReading.memoryBytes + (512LL << 20)); },
         oldDatabaseReading, false},
        {"a null pointer",
         [] {
             // Raising the signal ends the child as a bad access would, without undefined
             // behaviour that the compiler may remove.
             std::raise(SIGSEGV);
             return QByteArray();
         },
         oldDatabaseReading, false},
        {"an endless loop",
         [] {
             // Writes to a volatile must be kept, so the loop cannot be optimised away and really
             // uses up its one second.
             volatile quint64 turns = 0;
             for (;;) {
                 turns = turns + 1;
             }
             return QByteArray();
         },
         ApartLimits{oldDatabaseReading.memoryBytes, 1}, false},
    };
    for (const Case& c : cases) {
        const ApartResult result = runApart([&c](const ApartProgress&) { return c.work(); }, c.limits);
        EXPECT_EQ(result.finished, c.finished) << c.what;
        // A child that was stopped gives no bytes at all, so a caller cannot take part of an
        // answer for a whole one.
        EXPECT_EQ(result.bytes, c.finished ? QByteArray("held") : QByteArray()) << c.what;
    }
    EXPECT_LE(oldDatabaseReading.memoryBytes, 1024LL * 1024 * 1024) << "a fixed ceiling, whatever the file";
    EXPECT_LE(oldDatabaseReading.processorSeconds, 120);
}

TEST(ApartReadingTest, ProgressComesFromTheChildAsItReads) {
    QStringList lines;
    const OldDatabase old = readOldDatabaseApart(fixture, [&lines](const QString& line) { lines << line; });
    EXPECT_EQ(old.tables.size(), 6u);
    for (const char* table : {"users", "lection", "test", "vremen", "skins", "present"}) {
        EXPECT_TRUE(lines.contains(QStringLiteral("  таблица %1…").arg(QLatin1String(table))))
            << table << ": " << lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(ApartReadingTest, AFileLargerThanAnyCourseIsRefusedUnread) {
    QTemporaryDir root;
    const QString old = QDir(root.path()).filePath(QStringLiteral("old"));
    QDir().mkpath(old);
    QFile::copy(fixture, QDir(old).filePath(QStringLiteral("base.mdb")));
    QFile database(QDir(old).filePath(QStringLiteral("base.mdb")));
    // The copy takes over the fixture's permissions, and resizing fails if those are read-only.
    ASSERT_TRUE(database.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(database.resize(largestOldDatabase + 1)); // sparse: takes no room on the disk
    try {
        importWorkingDirectory(
            {old, QDir(root.path()).filePath(QStringLiteral("new")), PasswordVerifier::Cost::Minimal});
        ADD_FAILURE() << "a file past the largest course was read";
    } catch (const ImportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("занимает 256 МБ"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("меньше 256 МБ"))) << error.what();
    }
    // The refusal comes without leaving a target directory behind.
    EXPECT_FALSE(QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("new"))));
}

} // namespace
