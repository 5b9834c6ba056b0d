/*
 * Checks how a folder's files are listed: which entries count as files, in what order they come,
 * and with what size and time. The listing tests each fill a temporary folder of their own and
 * compare the result with a list written out or computed beside it. The long-directory test sorts
 * its expectation with os::precedesInDirectory, so it relies on the last test, which checks that
 * comparison by itself. Pipes are created with POSIX calls, so the tests need a system that has
 * them.
 */
#include "platform/os/DirectoryListing.h"
#include "tests/support/EntriesThatAreNoFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Makes an empty file. A failed assertion returns from this helper alone; the calling test goes
// on.
void touch(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

// The order follows from code units after upper-casing: blank U+0020, apostrophe U+0027, dot
// U+002E, Ё U+0401, А U+0410. So "Иванов Иван" precedes "Иванова Анна", because the blank is
// compared with А. The last name also shows that ".DAT" matches ".dat" and keeps its own spelling.
TEST(DirectoryListingTest, NamesComeInNtfsOrderUpperCasedByCodeUnit) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    // Listed as a Windows machine lists them: Latin before Cyrillic, Ё before А, a blank, an apostrophe
    // and a dot before any letter, and letter case ignored.
    const QStringList expected = {
        QStringLiteral("adam Smith.dat"),   QStringLiteral("Dart Vader.dat"),
        QStringLiteral("Ёлкин Ян.dat"),     QStringLiteral("Андреев Иван.dat"),
        QStringLiteral("Д'Арт Дата.dat"),   QStringLiteral("Д.Артаньян.dat"),
        QStringLiteral("Иванов Иван.dat"),  QStringLiteral("иванов Пётр.dat"),
        QStringLiteral("Иванова Анна.dat"), QStringLiteral("Ярцев Юрий.DAT"),
    };
    // Created last name first, so a listing that merely kept the order of creation would fail.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) {
        touch(folder, *name);
    }
    EXPECT_EQ(os::listFiles(folder.path(), QStringLiteral(".dat")), expected);
}

TEST(DirectoryListingTest, OnlyFilesWithTheExtensionAreListedHiddenOnesIncluded) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    touch(folder, QStringLiteral("Петров Олег.dat"));
    touch(folder, QStringLiteral(".скрытый.dat"));
    touch(folder, QStringLiteral("заметки.txt"));
    // Holds ".dat" but does not end in it, so it must be left out.
    touch(folder, QStringLiteral("копия.dat.bak"));
    // This directory, the pipe and the device link below all carry the right extension, so they
    // can be told from files by their kind alone.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("папка.dat")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("труба.dat"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("устройство.dat"))));
    // A link is judged by what it leads to: this one reaches a regular file and is listed, while
    // the one to the device is not.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("Петров Олег.dat")),
                            folder.filePath(QStringLiteral("ссылка.dat"))));
    EXPECT_EQ(os::listFiles(folder.path(), QStringLiteral(".dat")),
              (QStringList{QStringLiteral(".скрытый.dat"), QStringLiteral("Петров Олег.dat"),
                           QStringLiteral("ссылка.dat")}))
        << "no directory, pipe or device, which a read would block on or fail";
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(
        os::listFiles(folder.filePath(QStringLiteral("нет такой")), QStringLiteral(".dat")).isEmpty());
}

// What is not listed is named with the reason, in directory order, and nothing is opened: a pipe
// that someone left at a result file's name never holds the listing up.
TEST(DirectoryListingTest, EntriesThatAreNoFilesAreNamedWithTheReasonAndNeverOpened) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    touch(folder, QStringLiteral("Петров Олег.dat"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("Петров Олег.dat")),
                            folder.filePath(QStringLiteral("ссылка на файл.dat"))));
    const EntriesThatAreNoFiles entries(folder.path());
    // The vector starts with a stale entry. The exact comparison of names below passes only if the
    // listing replaces what the caller's vector held.
    std::vector<os::UnlistedEntry> unlisted{{QStringLiteral("от прошлого раза"), QString()}};
    EXPECT_EQ(os::listFiles(folder.path(), QStringLiteral(".dat"), &unlisted),
              (QStringList{QStringLiteral("Петров Олег.dat"), QStringLiteral("ссылка на файл.dat")}))
        << "a link to a file is listed; its reader refuses it in its own words";
    QStringList named;
    for (const os::UnlistedEntry& entry : unlisted) {
        named << QStringLiteral("«%1»: %2").arg(entry.name, entry.reason);
    }
    EXPECT_EQ(named, entries.named());
    EXPECT_FALSE(entries.pipeOpened());
    // The same vector is passed again, still full from the first call; the count checked below
    // would double if entries were appended.
    const std::vector<os::ListedFile> stamped =
        os::listFilesWithStamps(folder.path(), QStringLiteral(".dat"), &unlisted);
    EXPECT_EQ(stamped.size(), 2U);
    EXPECT_EQ(unlisted.size(), size_t(entries.named().size()));
    EXPECT_FALSE(entries.pipeOpened());
}

// A directory long enough to be stamped by several threads, with entries that are no files among
// the files: every file comes with its own size and nanosecond time, in the order of
// precedesInDirectory, and nothing else is listed.
TEST(DirectoryListingTest, EachFileOfALongDirectoryComesWithItsOwnSizeAndTime) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    const QString stems[] = {QStringLiteral("Иванов"), QStringLiteral("иванова"),    QStringLiteral("Ёлкин"),
                             QStringLiteral("Adams"),  QStringLiteral("Д.Артаньян"), QStringLiteral("straße"),
                             QStringLiteral("ЯКОВЛЕВ")};
    std::vector<os::ListedFile> expected;
    for (int i = 0; i < 5000; ++i) {
        // 7919 shares no factor with 5000, so the number in the name is different for each i and
        // jumps about: 0, 2919, 838 and so on. No two names clash, even with case ignored, and
        // files are not created in sorted order.
        const QString name = QStringLiteral("%1%2 Ян.%3")
                                 .arg(stems[i % std::size(stems)])
                                 .arg(i * 7919 % 5000)
                                 .arg(i % 11 == 0 ? QStringLiteral("DAT") : QStringLiteral("dat"));
        const QString path = folder.filePath(name);
        // Ten of the 5000 entries become directories (3, 503, 1003 and so on) and ten more become
        // pipes. They never enter the expected list, which ends with 4980 files.
        if (i % 500 == 3) {
            ASSERT_TRUE(folder.mkdir(name));
            continue;
        }
        if (i % 500 == 4) {
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sizes run from 0 to 96 and neighbours in creation differ, so a size handed to the wrong
        // file tends to show. Empty files are among them.
        file.write(QByteArray(i % 97, 'x'));
        file.close();
        // Set after the file is closed, since a later write would move the time again. UTIME_OMIT
        // leaves the access time alone. For i = 1 the modification time is 1700000001 s and 104729
        // ns.
        const timespec times[2] = {{0, UTIME_OMIT}, {1700000000 + i, (i * 104729) % 1000000000}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        // The LL suffix makes the sum and product 64-bit, as nanoseconds since 1970 need: i = 1
        // gives 1700000001000104729.
        expected.push_back({name, i % 97, (1700000000LL + i) * 1000000000 + (i * 104729) % 1000000000});
    }
    std::sort(expected.begin(), expected.end(), [](const auto& left, const auto& right) {
        return os::precedesInDirectory(left.name, right.name);
    });
    const std::vector<os::ListedFile> listed = os::listFilesWithStamps(folder.path(), QStringLiteral(".dat"));
    // Equal lengths are required before both lists are indexed together.
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        // A wrong name ends the test, because after a shift in the order all later sizes and times
        // would be compared with the wrong file.
        ASSERT_EQ(listed[i].name, expected[i].name) << i;
        EXPECT_EQ(listed[i].size, expected[i].size) << listed[i].name.toStdString();
        EXPECT_EQ(listed[i].modifiedNs, expected[i].modifiedNs) << listed[i].name.toStdString();
    }
}

// In each pair the left name must come first. "A.dat" and "a.dat" are equal once upper-cased, and
// the tie goes to the capital. "STRASSE" and "straße" part at the fifth letter, S (U+0053) against
// ß (U+00DF). Ё (U+0401) precedes Е (U+0415), and a name precedes a longer one that begins with
// it.
TEST(DirectoryListingTest, TheOrderIsTotalAndUsesTheSimpleUpperCase) {
    struct Case {
        QString left;
        QString right;
    } ordered[] = {
        // Names NTFS could not hold side by side still get one order.
        {QStringLiteral("A.dat"), QStringLiteral("a.dat")},
        // ß has no one-letter upper case: it stays ß (U+00DF), after S.
        {QStringLiteral("STRASSE"), QStringLiteral("straße")},
        {QStringLiteral("ЁЖ"), QStringLiteral("еж")},
        {QStringLiteral("Иванов"), QStringLiteral("Иванов Иван")},
    };
    for (const Case& c : ordered) {
        EXPECT_TRUE(os::precedesInDirectory(c.left, c.right)) << c.left.toStdString();
        // Together with the check of a name against itself, this covers what std::sort demands of
        // a comparison: never true both ways round, and never true for equal names.
        EXPECT_FALSE(os::precedesInDirectory(c.right, c.left)) << c.left.toStdString();
        EXPECT_FALSE(os::precedesInDirectory(c.left, c.left));
    }
}

} // namespace
