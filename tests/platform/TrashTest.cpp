/*
 * Moves files to the trash inside a temporary home and looks at what is left on disk. The fixture
 * prepares a data home and a work folder, and each test puts a file or link there, trashes it and
 * checks both the old place and where the file should have gone. One test takes the data home
 * away, where the move still succeeds but the file is deleted.
 */
#include "platform/os/Trash.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The user's home and data home in a temporary directory, so that nothing reaches the real trash.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        work = QDir(home.path()).filePath(QStringLiteral("usersfile"));
        ASSERT_TRUE(QDir().mkpath(work));
    }
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The file is
    // closed on return, so its bytes are on disk before the caller moves it.
    QString resultFile(const QString& name) {
        const QString path = QDir(work).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("47 lines");
        return path;
    }

    TemporaryHome home;
    QString work;
};

TEST_F(TrashTest, AFileGoesToTheUsersTrashWithItsOriginalPath) {
    const QString path = resultFile(QStringLiteral("Иванов Иван.dat"));
    EXPECT_TRUE(os::moveToTrash(path));
    EXPECT_FALSE(QFile::exists(path));
    const QDir trash(QDir(home.path()).filePath(QStringLiteral("data/Trash")));
    QFile kept(trash.filePath(QStringLiteral("files/Иванов Иван.dat")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the file can be taken back";
    EXPECT_EQ(kept.readAll(), QByteArray("47 lines"));
    QFile info(trash.filePath(QStringLiteral("info/Иванов Иван.dat.trashinfo")));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray recorded = info.readAll();
    // Qt 6.4 writes the path as it is; the trash standard and later Qt percent-encode it.
    EXPECT_TRUE(recorded.contains("Path=" + path.toUtf8()) ||
                recorded.contains("Path=" + QUrl::toPercentEncoding(path, "/")))
        << recorded.toStdString();
}

TEST_F(TrashTest, WithoutADataHomeTheFileIsDeletedAndNothingLandsBesideIt) {
    // A data home under a plain file can never be made.
    const QString blocker = QDir(home.path()).filePath(QStringLiteral("plain"));
    QFile(blocker).open(QIODevice::WriteOnly);
    // The parent of this data home is a plain file, so creating the folder fails whatever the
    // user's rights.
    home.setDataHome(blocker + QStringLiteral("/share"));
    const QString previous = QDir::currentPath();
    // The current directory becomes the parent of the work folder, so the relative names checked
    // below would reveal trash folders made there by mistake.
    QDir::setCurrent(QDir(work).filePath(QStringLiteral("..")));
    const QString path = resultFile(QStringLiteral("Петров Олег.dat"));
    EXPECT_TRUE(os::moveToTrash(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(QStringLiteral("files")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("info")));
    QDir::setCurrent(previous);
}

TEST_F(TrashTest, ALinkIsTrashedItselfAndItsTargetStays) {
    const QString target = QDir(home.path()).filePath(QStringLiteral("elsewhere.dat"));
    QFile(target).open(QIODevice::WriteOnly);
    const QString link = QDir(work).filePath(QStringLiteral("ссылка.dat"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(os::moveToTrash(link));
    // QFile::exists follows links and would also be false for a dangling one, so the link itself
    // is asked for.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(target));
}

} // namespace
