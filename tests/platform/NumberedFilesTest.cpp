/*
 * Removes entries from a list whose files are named by number, and checks that files and list stay
 * in step. A removal sets the entry's file aside, moves the later files down, runs the caller's
 * commit and then deletes the file set aside; a failure on the way moves everything back. The
 * tests fill a temporary folder through put(), act through remove() or keepAside(), and compare
 * present() with the expected names and contents. One-letter contents show which file ended up
 * under which number.
 */
#include "platform/os/NumberedFiles.h"
#include "core/Error.h"
#include "platform/os/FileError.h"
#include "platform/os/FileMoves.h"
#include "tests/support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// File name and content, as plain strings so that a failure prints them.
using Files = std::map<std::string, std::string>;

const QString mht = QStringLiteral(".mht");

class NumberedFilesTest : public ::testing::Test {
protected:
    // Adds to the folder or overwrites files of the same name; files not mentioned stay. A failed
    // ASSERT leaves this helper but not the test that called it.
    void put(const Files& files) {
        for (const auto& [name, bytes] : files) {
            QFile file(path(QString::fromStdString(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes.data(), qint64(bytes.size()));
        }
    }
    // Reads the folder back whole, so a leftover under an unexpected name fails a comparison just
    // as a missing file does.
    Files present() const {
        Files files;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
            QFile file(path(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[name.toStdString()] = file.readAll().toStdString();
        }
        return files;
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // The commit stands for the caller's own step of dropping the entry, which may throw. The
    // default does nothing and so always succeeds.
    os::FileMoves remove(
        int position, int count, const std::function<void()>& commit = [] {}) {
        return os::removeNumberedFile(folder.path(), mht, position, count, commit);
    }
    // The name the file under the number was kept under; empty when there was none.
    QString keepAside(int number) {
        // One number has at most one file, so at most one move comes back, and it must start from
        // the full path of that number.
        const os::FileMoves moves = os::keepNumberedFileAside(folder.path(), mht, number);
        EXPECT_LE(moves.size(), 1U);
        EXPECT_TRUE(moves.empty() || moves.front().from == path(os::numberedFileName(number, mht)));
        return moves.empty() ? QString() : QFileInfo(moves.front().to).fileName();
    }

    QTemporaryDir folder;
};

const Files five = {{"0.mht", "a"}, {"1.mht", "b"}, {"2.mht", "c"}, {"3.mht", "d"}, {"4.mht", "e"}};

TEST_F(NumberedFilesTest, RemovingAnEntryDeletesItsFileAndMovesTheLaterOnesDownOneNumber) {
    // The count is the number of entries before the removal, not of files: the two differ when an
    // entry has no file or a file belongs to no entry.
    struct Case {
        const char* what;
        Files before;
        int position;
        int count;
        Files after;
    } cases[] = {
        {"in the middle", five, 2, 5, {{"0.mht", "a"}, {"1.mht", "b"}, {"2.mht", "d"}, {"3.mht", "e"}}},
        {"the first", five, 0, 5, {{"0.mht", "b"}, {"1.mht", "c"}, {"2.mht", "d"}, {"3.mht", "e"}}},
        {"the last", five, 4, 5, {{"0.mht", "a"}, {"1.mht", "b"}, {"2.mht", "c"}, {"3.mht", "d"}}},
        {"the only one", {{"0.mht", "a"}}, 0, 1, {}},
        // Entry 2 has no file: after the removal of entry 1 it is entry 1, still without one.
        {"before an entry without a file",
         {{"0.mht", "a"}, {"1.mht", "b"}, {"3.mht", "d"}},
         1,
         4,
         {{"0.mht", "a"}, {"2.mht", "d"}}},
        {"that has no file itself", {{"0.mht", "a"}, {"2.mht", "c"}}, 1, 3, {{"0.mht", "a"}, {"1.mht", "c"}}},
        // Only the files of the entries move: a file beyond the list and any other file stay as they are.
        {"beside files of no entry",
         {{"0.mht", "a"}, {"1.mht", "b"}, {"5.mht", "x"}, {"1.old.mht", "y"}, {"notes.txt", "z"}},
         0,
         2,
         {{"0.mht", "b"}, {"5.mht", "x"}, {"1.old.mht", "y"}, {"notes.txt", "z"}}},
    };
    for (const Case& c : cases) {
        QTemporaryDir fresh;
        // Each case gets an empty folder. The previous one passes to the local variable and is
        // deleted with it at the end of the round.
        folder.swap(fresh);
        put(c.before);
        Files atCommit;
        // The snapshot is taken inside the commit, the one moment when the moves are done and the
        // removed file still exists.
        remove(c.position, c.count, [&] { atCommit = present(); });
        EXPECT_EQ(present(), c.after) << c.what;
        // The files are in their new places before the entry goes; only the removed one waits aside.
        Files movedBeforeCommit = atCommit;
        // The file set aside is the one permitted difference between the state at the commit and
        // the final state, so it is left out before comparing.
        std::erase_if(movedBeforeCommit,
                      [](const auto& file) { return file.first.find(".removed") != std::string::npos; });
        EXPECT_EQ(movedBeforeCommit, c.after) << c.what;
    }
}

TEST_F(NumberedFilesTest, ACommitThatFailsLeavesEveryFileWhereItWas) {
    put(five);
    try {
        // All the moves are done when this throws, so they have to be undone. As that succeeds,
        // the caller gets the commit's own text with nothing added.
        remove(1, 5, [] { throw Error(QStringLiteral("База данных занята.")); });
        FAIL() << "the commit's error reaches the caller";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("База данных занята."));
    }
    EXPECT_EQ(present(), five);
}

TEST_F(NumberedFilesTest, ARenameThatFailsHalfWayPutsBackWhatMovedAndNamesTheFile) {
    put(five);
    // An immutable file cannot be renamed, even by root. Removing entry 1 sets 1.mht aside and
    // moves 2.mht to 1.mht, then fails at 3.mht to 2.mht, so two finished moves have to be
    // reversed.
    const ImmutableFile stuck(path(QStringLiteral("3.mht")));
    if (!stuck.isSet()) {
        GTEST_SKIP() << "no immutable flag here: " << stuck.whyNot().toStdString();
    }
    bool committed = false;
    try {
        remove(1, 5, [&] { committed = true; });
        FAIL() << "the failure is reported";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Не удаётся переименовать «") +
                                               QDir::toNativeSeparators(path(QStringLiteral("3.mht"))) +
                                               QStringLiteral("» в «2.mht»: ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("Все файлы на прежних местах.")));
    }
    // The commit must not run after a failed rename, or the entry would be gone while its files
    // are back in their old places.
    EXPECT_FALSE(committed);
    EXPECT_EQ(present(), five);
}

TEST_F(NumberedFilesTest, WhenPuttingBackFailsTooTheErrorSaysWhereEachFileLiesAndNoneIsLost) {
    put(five);
    // Declared outside the commit because the flag must still be set after the commit has thrown,
    // while the files are being put back.
    std::unique_ptr<ImmutableFile> stuck;
    const auto failingCommit = [&] {
        // 1.mht now holds the file of entry 2; it cannot go back.
        stuck = std::make_unique<ImmutableFile>(path(QStringLiteral("1.mht")));
        throw Error(QStringLiteral("База данных занята."));
    };
    try {
        // By the commit, 0.mht is 0.removed.mht and files 1 to 4 have moved down one. Putting back
        // runs from the last move to the first: 3.mht to 4.mht and 2.mht to 3.mht succeed, then
        // 1.mht to 2.mht fails. Going on would not help, since the name 1.mht stays taken.
        remove(0, 5, failingCommit);
        FAIL() << "the failure is reported";
    } catch (const FileError& error) {
        if (!stuck->isSet()) {
            GTEST_SKIP() << "no immutable flag here: " << stuck->whyNot().toStdString();
        }
        EXPECT_EQ(error.message(),
                  QStringLiteral(
                      "База данных занята. Вернуть файлы на прежние места не удалось (%1): «0.mht» лежит "
                      "под именем «0.removed.mht»; «1.mht» лежит под именем «0.mht»; «2.mht» лежит под "
                      "именем «1.mht».")
                      .arg(qt_error_string(EPERM)));
    }
    // Entries 3 and 4 went back; the others lie where the message says.
    EXPECT_EQ(
        present(),
        (Files{{"0.removed.mht", "a"}, {"0.mht", "b"}, {"1.mht", "c"}, {"3.mht", "d"}, {"4.mht", "e"}}));
}

TEST_F(NumberedFilesTest, AFileUnderTheNumberOfANewEntryIsKeptUnderAFreeName) {
    // With no file under the number there is nothing to move, and no file is created.
    EXPECT_EQ(keepAside(4), QString());
    EXPECT_TRUE(present().empty());
    put({{"3.mht", "d"}, {"4.mht", "orphan"}});
    EXPECT_EQ(keepAside(4), QStringLiteral("4.old.mht"));
    // The name 4.old.mht is now taken, so the second orphan must get another name rather than
    // overwrite the first.
    put({{"4.mht", "again"}});
    EXPECT_EQ(keepAside(4), QStringLiteral("4.old-2.mht"));
    EXPECT_EQ(present(), (Files{{"3.mht", "d"}, {"4.old.mht", "orphan"}, {"4.old-2.mht", "again"}}));
}

// Whoever holds a file open is to be told where it went, only once the removal has succeeded: the
// removed entry's file first, then each later one in ascending order, a number without a file included.
TEST_F(NumberedFilesTest, EveryMoveIsReturnedOnceTheRemovalHasSucceeded) {
    // An empty target means that the file was deleted and not moved.
    const auto told = [](const os::FileMoves& moves) {
        QStringList lines;
        for (const os::FileMove& move : moves) {
            lines << QFileInfo(move.from).fileName() + QStringLiteral(" -> ") +
                         (move.to.isEmpty() ? QStringLiteral("gone") : QFileInfo(move.to).fileName());
        }
        return lines;
    };
    put({{"0.mht", "a"}, {"1.mht", "b"}, {"3.mht", "d"}});
    // The failed attempt returns no moves and leaves the files as they were, so the same removal
    // can be repeated and starts from the same state.
    EXPECT_THROW(remove(1, 4, [] { throw Error(QStringLiteral("База данных занята.")); }), Error);
    const os::FileMoves moves = remove(1, 4);
    EXPECT_EQ(told(moves), (QStringList{QStringLiteral("1.mht -> gone"), QStringLiteral("2.mht -> 1.mht"),
                                        QStringLiteral("3.mht -> 2.mht")}));
    EXPECT_EQ(moves.front().from, path(QStringLiteral("1.mht"))) << "full paths";
    // The removal moved 3.mht to 2.mht, so the number 3 is free until this file takes it.
    put({{"3.mht", "orphan"}});
    EXPECT_EQ(told(os::keepNumberedFileAside(folder.path(), mht, 3)),
              QStringList{QStringLiteral("3.mht -> 3.old.mht")});
}

} // namespace
