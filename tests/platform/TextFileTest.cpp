#include "platform/os/TextFile.h"
#include "platform/os/FileError.h"

#include "support/Files.h"
#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TextFileTest, LinesAreWindows1251WithCrLfAfterEveryLineAndNoMark) {
    const QByteArray bytes = os::encodeLines({QStringLiteral("Иванов"), QString(), QStringLiteral("12 C")});
    EXPECT_EQ(bytes, QByteArray("\xC8\xE2\xE0\xED\xEE\xE2\r\n\r\n12 C\r\n"));
    EXPECT_EQ(os::decodeLines(bytes),
              (QStringList{QStringLiteral("Иванов"), QString(), QStringLiteral("12 C")}));
    EXPECT_EQ(os::decodeLines(QByteArray("a\nb")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(TextFileTest, AppendingGivesTheBytesOfAnAppend) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Петров Олег.dat"));
    os::writeLines(path, {QStringLiteral("1 A"), QStringLiteral("ИВТ")});
    os::appendLines(path, {QStringLiteral("40"), QStringLiteral("03.04.2010")});
    EXPECT_EQ(fileContents(path), os::encodeLines({QStringLiteral("1 A"), QStringLiteral("ИВТ"),
                                                   QStringLiteral("40"), QStringLiteral("03.04.2010")}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Петров Олег.dat")})
        << "no temporary file is left behind";
}

TEST(TextFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    QTemporaryDir folder;
    const QString missingDirectory = QDir(folder.path()).filePath(QStringLiteral("usersfile/x.dat"));
    EXPECT_THROW(os::writeLines(missingDirectory, {QStringLiteral("a")}), FileError);
    const QString missingFile = QDir(folder.path()).filePath(QStringLiteral("x.dat"));
    EXPECT_THROW(os::appendLines(missingFile, {QStringLiteral("a")}), FileError);
    EXPECT_FALSE(QFile::exists(missingFile)) << "an append never creates the file";
    EXPECT_THROW(os::readLines(missingFile), FileError);
}

} // namespace
