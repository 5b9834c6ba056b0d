#include "platform/os/DirectoryListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void touch(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
}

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
    touch(folder, QStringLiteral("копия.dat.bak"));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("папка.dat")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("труба.dat"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("устройство.dat"))));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("Петров Олег.dat")),
                            folder.filePath(QStringLiteral("ссылка.dat"))));
    EXPECT_EQ(os::listFiles(folder.path(), QStringLiteral(".dat")),
              (QStringList{QStringLiteral(".скрытый.dat"), QStringLiteral("Петров Олег.dat"),
                           QStringLiteral("ссылка.dat")}))
        << "no directory, pipe or device, which a read would block on or fail";
    EXPECT_TRUE(
        os::listFiles(folder.filePath(QStringLiteral("нет такой")), QStringLiteral(".dat")).isEmpty());
}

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
        EXPECT_FALSE(os::precedesInDirectory(c.right, c.left)) << c.left.toStdString();
        EXPECT_FALSE(os::precedesInDirectory(c.left, c.left));
    }
}

} // namespace
