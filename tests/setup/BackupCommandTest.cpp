/*
 * Checks that a backup is a complete, consistent copy of a working directory and that a failed one
 * leaves the directory as it was. The first test writes to the database from this process while
 * the tool copies it in another, then compares rows and files with the source. The second calls
 * the backup function directly with a fixed time to make the copies' names collide. The last
 * damages a directory in several ways and compares all its files before and after the run.
 */
#include "SetupTool.h"
#include "core/Error.h"
#include "tests/support/Files.h"
#include "tests/support/TestDirectory.h"
#include "tools/setup/Backup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Every file below the folder with its bytes, for comparing a copy with its source.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Hidden files are walked too, so a leftover with a leading dot is noticed.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        file.open(QIODevice::ReadOnly);
        // Names relative to the folder make maps of different folders comparable.
        files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

void addDataFiles(TestDirectory& folder) {
    // The folders and names are partly Cyrillic, one file lies a level deeper, and some bytes are
    // not valid UTF-8, so a copy that converted text or skipped subfolders would differ.
    QDir(folder.path()).mkpath(QStringLiteral("lection/картинки"));
    folder.writeFile(QStringLiteral("lection/0.mht"), QByteArrayLiteral("MIME-Version: 1.0\r\n"));
    folder.writeFile(QStringLiteral("lection/картинки/схема.png"), QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
    QStringEncoder windows1251("windows-1251");
    folder.writeFile(QStringLiteral("usersfile/Иванов Иван.dat"),
                     windows1251.encode(QStringLiteral("ИС-21\r\n")));
    folder.writeFile(QStringLiteral("Skins/Birch.qss"), QByteArrayLiteral("QWidget { color: #222; }\n"));
}

QString copyNamedIn(const QString& output) {
    const QString marker = QStringLiteral("Копия данных создана: ");
    const qsizetype at = output.indexOf(marker);
    // Takes everything after the marker, trimmed of the line end, so the path has to be the last
    // thing printed. Without the marker the result is empty and the caller's check on the path
    // fails.
    return at < 0 ? QString() : output.mid(at + marker.size()).trimmed();
}

TEST(BackupCommandTest, TheCopyIsWholeAndConsistentWhileAnotherConnectionWrites) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    TestDirectory folder;
    // The many rows give the backup enough work for writes to fall within it; the check on the
    // number of writes below fails if none did.
    folder.addQuestions(50000);
    addDataFiles(folder);
    Database& writer = folder.database();

    QProcess backup;
    backup.start(QStringLiteral(LARVENTA_SETUP), {QStringLiteral("backup"), folder.path()});
    ASSERT_TRUE(backup.waitForStarted(10000));
    // Each write adds a question and a result row together, so a copy taken between two writes has
    // as many new questions as result rows. The writes come a few milliseconds apart, as a program's
    // do: a writer that never lets go of the file would starve every reader.
    Statement question = writer.prepare(QStringLiteral("INSERT INTO test (vopros, otvet) VALUES (?1, 'A')"));
    Statement result = writer.prepare(QStringLiteral("INSERT INTO vremen (id, listname) VALUES (?1, 'x')"));
    int writes = 0;
    // A wait of zero milliseconds polls the process: it returns false while the tool is still
    // running.
    while (!backup.waitForFinished(0)) {
        ++writes;
        writer.transaction([&] {
            // Each statement is used again for every write, and SQLite refuses to bind values to
            // one that has been stepped and not reset.
            question.reset();
            question.bindText(1, QStringLiteral("Новый %1").arg(writes));
            question.step();
            result.reset();
            result.bindInteger(1, writes);
            result.step();
        });
        QThread::msleep(3);
    }
    ASSERT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().toStdString();
    const QString copy = copyNamedIn(QString::fromUtf8(backup.readAllStandardOutput()));
    ASSERT_TRUE(copy.startsWith(folder.file(QStringLiteral("backup/")))) << copy.toStdString();
    EXPECT_GT(writes, 0);

    Database copied(copy + QStringLiteral("/base.mdb"));
    EXPECT_EQ(rowsOf(copied, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    const int results = rowsOf(copied, QStringLiteral("SELECT count(*) FROM vremen")).value(0).toInt();
    // If the copy was taken after 12 writes, it holds 12 result rows and must hold 50012
    // questions. A different number means that half of a transaction was copied.
    EXPECT_EQ(rowsOf(copied, QStringLiteral("SELECT count(*) FROM test")).value(0).toInt(), 50000 + results);
    // The writer may have gone on after the copy was taken, so the rows are compared up to the
    // last question the copy should hold.
    const QString questions =
        QStringLiteral("SELECT id || '|' || vopros || '|' || otvet FROM test WHERE id <= %1 "
                       "ORDER BY id")
            .arg(50000 + results);
    EXPECT_EQ(rowsOf(copied, questions), rowsOf(writer, questions));

    QMap<QString, QByteArray> files = filesBelow(copy);
    // The database was compared by its rows, as its bytes may differ from the source. Once it is
    // removed, the map must equal the data files exactly, so a stray file beside the copied
    // database also fails.
    EXPECT_TRUE(files.remove(QStringLiteral("base.mdb")));
    QMap<QString, QByteArray> expected;
    for (const QString& folderName :
         {QStringLiteral("lection"), QStringLiteral("usersfile"), QStringLiteral("Skins")}) {
        const QMap<QString, QByteArray> below = filesBelow(folder.file(folderName));
        for (auto file = below.cbegin(); file != below.cend(); ++file) {
            expected.insert(folderName + u'/' + file.key(), file.value());
        }
    }
    // The number guards against two empty maps comparing equal.
    EXPECT_EQ(files.keys().size(), 4);
    EXPECT_EQ(files, expected);
    // The finished copy is the sole entry, so no partly made folder remains.
    EXPECT_EQ(entriesOf(folder.file(QStringLiteral("backup"))), QStringList{QFileInfo(copy).fileName()});
}

TEST(BackupCommandTest, ACopyWithinTheSameSecondTakesTheNextNameAndKeepsTheFirst) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    TestDirectory folder;
    // The same moment is passed to every call, so each copy asks for the same name.
    const QDateTime at(QDate(2024, 9, 1), QTime(8, 30, 5));
    QStringList copies;
    for (const QString& title :
         {QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}) {
        // A lecture is added before each copy, which makes the copies tell apart: the first holds
        // one, the second two, the third three. A later copy written over an earlier one would
        // change these counts.
        folder.addLecture(title);
        copies << backupWorkingDirectory(folder.path(), at);
    }
    EXPECT_EQ(entriesOf(folder.file(QStringLiteral("backup"))),
              (QStringList{QStringLiteral("2024-09-01_08-30-05"), QStringLiteral("2024-09-01_08-30-05_2"),
                           QStringLiteral("2024-09-01_08-30-05_3")}));
    for (int i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(QFileInfo(copies[i]).fileName(), entriesOf(folder.file(QStringLiteral("backup"))).value(i));
        Database copied(copies[i] + QStringLiteral("/base.mdb"));
        EXPECT_EQ(rowsOf(copied, QStringLiteral("SELECT count(*) FROM lection")).value(0).toInt(), i + 1);
    }
}

TEST(BackupCommandTest, AFailureLeavesNoCopyAndChangesNothing) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    const struct {
        const char* what;
        std::function<void(TestDirectory&)> damage;
        QString message;
    } cases[] = {
        {"no database",
         [](TestDirectory& folder) {
             folder.closeDatabase();
             QFile::remove(folder.file(QStringLiteral("base.mdb")));
         },
         QStringLiteral("Не найден файл базы данных")},
        {"not a database",
         [](TestDirectory& folder) {
             folder.closeDatabase();
             QFile::remove(folder.file(QStringLiteral("base.mdb")));
             folder.writeFile(QStringLiteral("base.mdb"), QByteArrayLiteral("not a database"));
         },
         QStringLiteral("не является базой данных")},
        {"a file where the copies go",
         [](TestDirectory& folder) {
             folder.writeFile(QStringLiteral("backup"), QByteArrayLiteral("keep me"));
         },
         QStringLiteral("backup")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDirectory folder;
        addDataFiles(folder);
        c.damage(folder);
        // The state is recorded after the damage, since the directory must stay as the tool found
        // it. In the first case this also shows that no empty database was created, which SQLite
        // does by default when it opens an absent file.
        const QMap<QString, QByteArray> before = filesBelow(folder.path());
        const ToolRun run = runTool({QStringLiteral("backup"), folder.path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        EXPECT_EQ(filesBelow(folder.path()), before);
        // In the last case "backup" is a plain file: it has no entries, and the comparison above
        // shows that its content was kept.
        EXPECT_TRUE(entriesOf(folder.file(QStringLiteral("backup"))).isEmpty());
    }
}

} // namespace
