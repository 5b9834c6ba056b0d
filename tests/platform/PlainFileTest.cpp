/*
 * Checks that writing a file either succeeds whole or throws a FileError and leaves the earlier
 * file as it was, and that reading and writing accept regular files only. Failures are provoked
 * for real: by a size limit on the process, a small full disk, links and other entries at the
 * name, and file permissions. Tests that change the state of the whole process do so in a child,
 * which hands back a text: empty when all went well, otherwise what went wrong. The parent turns
 * that text into a test failure.
 */
#include "platform/os/PlainFile.h"
#include "platform/os/FileError.h"
#include "platform/os/TextFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads with QFile rather than the functions under test. The marker keeps a file that cannot be
// opened apart from an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// What a failed write must give: an error, the earlier file byte for byte, nothing left beside it.
QString expectRefusedAndKept(const std::function<void()>& write, const QString& path,
                             const QByteArray& before) {
    // The result is a text and not an EXPECT, because a failure recorded in a child process would
    // not reach the parent's test result.
    try {
        write();
        return QStringLiteral("the write reported success");
    } catch (const FileError& error) {
        if (!error.message().contains(QDir::toNativeSeparators(path))) {
            return QStringLiteral("the error does not name the file: ") + error.message();
        }
    }
    if (contents(path) != before) {
        return QStringLiteral("the earlier file changed to %1 bytes").arg(contents(path).size());
    }
    // The folder must hold nothing but the file at the path, so a temporary file left by the
    // failed write counts as an error.
    const QStringList left = entriesOf(QFileInfo(path).path());
    if (left.size() != 1) {
        return QStringLiteral("left beside the file: ") + left.join(QLatin1Char(' '));
    }
    return {};
}

// 30 lines of 200 characters make at least 6000 bytes, far past the limit of 1024 and more than
// one block of 4096.
const QStringList longLines(30, QString(200, QLatin1Char('x')));

TEST(PlainFileTest, AWritePastTheFileSizeLimitThrowsAndKeepsTheEarlierFile) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Петров Олег.dat"));
    const QStringList earlier = {QStringLiteral("1 A"), QStringLiteral("ИВТ")};
    const QByteArray before = os::encodeLines(earlier);
    os::writeLines(path, earlier);
    // The size limit holds for the whole process, and an ordinary user cannot raise the hard limit
    // again, so it is set in a child and ends with it.
    const QString rewriteFailure = inChildProcess([&] {
        // This has to come before the write: going past the limit raises SIGXFSZ, which by default
        // kills the process before any error can be returned.
        os::reportFileSizeLimitAsError();
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return expectRefusedAndKept([&] { os::writeLines(path, longLines); }, path, before);
    });
    EXPECT_EQ(rewriteFailure, QString());
    // With no earlier file to keep, a failed write must leave nothing at the name, not the first
    // 1024 bytes.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("Новый Файл.dat"));
    const QString failure = inChildProcess([&] {
        os::reportFileSizeLimitAsError();
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            os::writeLines(missing, longLines);
            return QStringLiteral("the write reported success");
        } catch (const FileError&) {
        }
        return QFile::exists(missing) ? QStringLiteral("a short file was left") : QString();
    });
    EXPECT_EQ(failure, QString());
    // Neither failed write may leave anything behind, so the file written before them is still
    // alone in the folder.
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("Петров Олег.dat")});
}

TEST(PlainFileTest, AFullDiskThrowsAndKeepsTheEarlierFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    QTemporaryDir mountPoint;
    // The mounts are made private before the small disk is added; where they are shared, it would
    // otherwise appear outside the child too. The child cannot skip the test itself, so it returns
    // the word "skip" and the parent does it.
    const QString failure = inChildProcess([&]() -> QString {
        // A mount namespace of the child's own: the small disk goes away with the child.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return QStringLiteral("skip");
        }
        const QByteArray where = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) {
            return QStringLiteral("skip");
        }
        const QString path = QDir(mountPoint.path()).filePath(QStringLiteral("Петров Олег.dat"));
        const QStringList earlier = {QStringLiteral("1 A"), QStringLiteral("ИВТ")};
        os::writeLines(path, earlier);
        // The rest of the disk is taken by another file, the way a full disk is.
        QFile filler(QDir(mountPoint.path()).filePath(QStringLiteral("filler")));
        // Unbuffered, so that each write reaches the disk at once and its result tells whether
        // there was room.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return QStringLiteral("no filler");
        }
        // Ends at the first short or failed write; a full disk gives one or the other.
        while (filler.write(QByteArray(4096, 'f')) == 4096) {
        }
        filler.close();
        const QByteArray before = os::encodeLines(earlier);
        try {
            os::writeLines(path, longLines);
            return QStringLiteral("the write on a full disk reported success");
        } catch (const FileError& error) {
            if (!error.message().contains(QStringLiteral("нет места"))) {
                return QStringLiteral("the error does not say the disk is full: ") + error.message();
            }
        }
        if (contents(path) != before) {
            return QStringLiteral("the earlier file changed");
        }
        // The earlier file and the filler are the two entries expected; a third would be a remnant
        // of the failed write.
        if (entriesOf(mountPoint.path()).size() != 2) {
            return QStringLiteral("left on the disk: ") + entriesOf(mountPoint.path()).join(QLatin1Char(' '));
        }
        // The failure must not be lasting: once there is room, the same path takes a new write.
        // The longer text differs from the earlier one, so an unchanged file cannot pass for
        // success.
        filler.remove();
        os::writeLines(path, earlier + longLines);
        return contents(path) == os::encodeLines(earlier + longLines)
                   ? QString()
                   : QStringLiteral("no write once space is free");
    });
    if (failure == QStringLiteral("skip")) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(failure, QString());
}

TEST(PlainFileTest, ALinkOrAnythingButARegularFileAtTheNameIsNeitherReadNorWrittenThrough) {
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("usersfile")));
    // The links point here, outside the folder of the entry under test. A write that followed a
    // link would change these bytes.
    const QString outside = root.filePath(QStringLiteral("somebody's file"));
    const QByteArray outsideBytes = "not the program's to change\n";
    {
        // The file is closed at the end of this block, so its bytes are on record before a case
        // reads them.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(outsideBytes);
    }
    const QString path = root.filePath(QStringLiteral("usersfile/Петров Олег.dat"));
    const QByteArray name = QFile::encodeName(path);
    // Each case puts its entry at the same path; the last field is a word that the Russian error
    // text must contain to say what was found there.
    struct Case {
        const char* what;
        std::function<bool()> make;
        os::EntryKind kind;
        const char* said;
    } cases[] = {
        {"link to a file", [&] { return QFile::link(outside, path); }, os::EntryKind::SymbolicLink, "ссылка"},
        {"dangling link", [&] { return QFile::link(root.filePath(QStringLiteral("nowhere")), path); },
         os::EntryKind::SymbolicLink, "ссылка"},
        {"directory", [&] { return QDir().mkdir(path); }, os::EntryKind::Directory, "каталог"},
        {"pipe", [&] { return ::mkfifo(name.constData(), 0600) == 0; }, os::EntryKind::Other, "канал"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        EXPECT_EQ(os::entryKind(path), c.kind) << c.what;
        // Writing, reading and the bare check must all refuse the entry. For the pipe this also
        // means not waiting: an ordinary open for reading blocks until somebody opens the other
        // end to write.
        for (const auto& attempt : std::initializer_list<std::function<void()>>{
                 [&] { os::writeLines(path, {QStringLiteral("1 A")}); }, [&] { os::readPlainFile(path); },
                 [&] { os::requirePlainFileOrNothing(path); }}) {
            try {
                attempt();
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const FileError& error) {
                EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.said)))
                    << error.message().toStdString();
                EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path)))
                    << error.message().toStdString();
            }
        }
        EXPECT_EQ(os::entryKind(path), c.kind) << c.what << ": the entry stays what it was";
        EXPECT_EQ(contents(outside), outsideBytes) << c.what;
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("nowhere")))) << c.what;
        EXPECT_EQ(entriesOf(root.filePath(QStringLiteral("usersfile"))),
                  QStringList{QStringLiteral("Петров Олег.dat")})
            << c.what;
        // The name must be free for the next case. Removing a link takes away the link and not the
        // file it points to, while a directory needs rmdir.
        if (c.kind == os::EntryKind::Directory) {
            QDir().rmdir(path);
        } else {
            QFile::remove(path);
        }
    }
    // Nothing at the name is as acceptable as a regular file, otherwise a first write could never
    // happen.
    os::requirePlainFileOrNothing(path);
    os::writeLines(path, {QStringLiteral("1 A")});
    EXPECT_EQ(os::entryKind(path), os::EntryKind::RegularFile);
    EXPECT_EQ(os::decodeLines(os::readPlainFile(path)), QStringList{QStringLiteral("1 A")});
}

TEST(PlainFileTest, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsNotReplaced) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Петров Олег.dat"));
    os::writeLines(path, {QStringLiteral("1 A")});
    const QByteArray name = QFile::encodeName(path);
    // A mode unlike the usual default of 0644 shows that the rewrite carried the old permissions
    // over and did not simply create a file with default ones.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    os::writeLines(path, {QStringLiteral("2 B")});
    struct stat status {};
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Root may write to a read-only file regardless of its mode, so the refusal can be checked for
    // other users only.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        EXPECT_THROW(os::writeLines(path, {QStringLiteral("3 C")}), FileError);
        EXPECT_EQ(os::decodeLines(os::readPlainFile(path)), QStringList{QStringLiteral("2 B")});
    }
}

TEST(PlainFileTest, AFileLongerThanTheLimitIsNotRead) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("big.qss"));
    os::writePlainFile(path, QByteArray(2000, 'x'));
    // The limit itself is still allowed: 2000 bytes pass with a limit of 2000 and fail with 1999.
    // Past it, readPlainFile throws while readPlainFileWithin returns an empty result.
    EXPECT_EQ(os::readPlainFile(path, 2000).size(), 2000);
    EXPECT_THROW(os::readPlainFile(path, 1999), FileError);
    EXPECT_FALSE(os::readPlainFileWithin(path, 1999));
    EXPECT_EQ(os::readPlainFileWithin(path, 2000), QByteArray(2000, 'x'));
}

TEST(PlainFileTest, AFileReadsWholeWhateverItsSizeSays) {
    QTemporaryDir folder;
    QByteArray large;
    // Numbered lines make every part of the content different, so a block lost, repeated or out of
    // order would show; a run of one character would hide a swap.
    for (int i = 0; large.size() < 300 * 1024; ++i) {
        large += QByteArray::number(i) + "\r\n";
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"empty", QByteArray()}, {"one byte", QByteArray("x")}, {"larger than a block", large}};
    for (const Case& c : cases) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(c.what));
        os::writePlainFile(path, c.bytes);
        EXPECT_EQ(os::readPlainFile(path), c.bytes) << c.what;
    }
    // A kernel file says it is empty and still has content: it is read to its end.
    const QByteArray status = os::readPlainFile(QStringLiteral("/proc/self/status"));
    // The first field and the closing line break show that both ends of the content arrived. The
    // exact text cannot be compared, since it changes with the process.
    EXPECT_TRUE(status.startsWith("Name:")) << status.left(40).constData();
    EXPECT_TRUE(status.endsWith('\n'));
}

} // namespace
