/*
 * Imports an old Jet database and the folders beside it into a new working directory, then
 * compares the result with the values known to be in the fixture. Tests that only inspect the
 * outcome share one import made before the first of them, while those that need special files,
 * damaged databases or odd targets build their own OldDirectory. Most failures are checked twice:
 * for the message of the ImportError, and for a disk that looks as it did before. The last tests
 * go through the command line tool and the program itself.
 */
#include "tools/setup/JetImport.h"
#include "data/Database.h"
#include "data/PasswordVerifier.h"
#include "data/TableCursor.h"
#include "platform/ui/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/Printers.h"
#include "tests/support/RunningProgram.h"
#include "tools/setup/JetFile.h"
#include "windows/Unit1.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages for the values the import tests compare; found through the types' namespace.
static void PrintTo(const QVariant& value, std::ostream* out) {
    // Null has to be asked first: a null value converts to empty text, and a failure would then
    // print NULL and '' alike.
    if (value.isNull()) {
        *out << "NULL";
    } else if (value.typeId() == QMetaType::QString) {
        // The cut keeps the 400-line memo from flooding the output of a failed comparison.
        PrintTo(value.toString().left(80), out);
    } else {
        *out << value.toString().toStdString();
    }
}

namespace {

const QString fixture = QStringLiteral(LARVENTA_FIXTURES "/jet/base.mdb");
// storedRows puts this same value wherever SQLite holds NULL, so expected rows can be compared
// with it directly.
const QVariant Null;

QVariant text(const char* utf8) {
    return QVariant(QString::fromUtf8(utf8));
}

QVariant number(qint64 value) {
    return QVariant(value);
}

// Makes the parent folders, and replaces a file that is already there, which the refusal tests use
// to swap base.mdb for other bytes. A failed ASSERT leaves just this helper; the calling test goes
// on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The memo of the third lecture: 400 lines, about 39 KB of UTF-8, past libmdb's 16 KB bind size.
QString longMemo() {
    // The expected text is built, not read back, so a memo cut short or garbled in the import
    // cannot agree with it by chance.
    QString memo;
    for (int i = 0; i < 400; ++i) {
        memo += QStringLiteral("Строка %1: съешь же ещё этих мягких французских булок. ").arg(i);
    }
    return memo;
}

// Every row of a table of the new database in stored order, values as SQLite holds them.
std::vector<std::vector<QVariant>> storedRows(const QString& databasePath, const QString& table) {
    Database database(databasePath);
    Statement select = database.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    std::vector<std::vector<QVariant>> rows;
    // The count comes from the schema because the statement selects every column, in the schema's
    // order.
    const int columns = int(database.columns(table).size());
    while (select.step()) {
        std::vector<QVariant> row;
        for (int i = 0; i < columns; ++i) {
            // NULL is turned into Null before the value is read, which keeps it distinct from a
            // stored empty text.
            row.push_back(select.isNull(i) ? Null : select.value(i));
        }
        rows.push_back(row);
    }
    return rows;
}

// The entries of a directory tree with their bytes and times, to see that nothing changed.
QStringList snapshot(const QString& root) {
    QStringList entries;
    // Hidden and system entries are included, so a lock or temporary file left by an import would
    // show up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(QDir(root).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(fileContents(info.filePath()), QCryptographicHash::Sha256)
                               .toHex()));
    }
    // The iterator promises no order; without sorting, two snapshots of an unchanged tree could
    // differ.
    entries.sort();
    return entries;
}

// An old working directory holding the fixture, and the place the new one goes.
class OldDirectory {
public:
    // The body runs after root has been built, though root is declared last. oldPath makes the
    // directory before the copy, which QFile::copy would not do itself.
    OldDirectory() { QFile::copy(fixture, oldPath(QStringLiteral("base.mdb"))); }

    // Makes the old directory on each call but no folders inside it; write makes those. With no
    // argument it gives the directory itself.
    QString oldPath(const QString& relative = {}) const {
        const QString old = QDir(root.path()).filePath(QStringLiteral("old"));
        QDir().mkpath(old);
        return relative.isEmpty() ? old : QDir(old).filePath(relative);
    }
    // Unlike oldPath this makes nothing, because tests check whether the import created the
    // directory or left it absent.
    QString newPath(const QString& relative = {}) const {
        const QString made = QDir(root.path()).filePath(QStringLiteral("new"));
        return relative.isEmpty() ? made : QDir(made).filePath(relative);
    }
    // Returns the importer's notes and lets an ImportError through to the test.
    QStringList import() const {
        return importWorkingDirectory({oldPath(), newPath(), PasswordVerifier::Cost::Minimal});
    }

    // Holds both directories, and removes them with everything inside when the object goes.
    QTemporaryDir root;
};

// One import of the fixture for the tests that only read its result.
class ImportedFixture : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests see one database. A test that changes it has to
    // put it back, as the one that inserts a user does.
    static void SetUpTestSuite() {
        directory = new OldDirectory;
        notes = new QStringList(directory->import());
    }
    // Deleting the directory also removes the temporary tree, so the database must no longer be
    // open by then.
    static void TearDownTestSuite() {
        delete notes;
        delete directory;
    }
    static QString database() { return directory->newPath(QStringLiteral("base.mdb")); }

    static inline OldDirectory* directory = nullptr;
    static inline QStringList* notes = nullptr;
};

TEST_F(ImportedFixture, KeepsEveryRowAndFieldAsStored) {
    struct Expected {
        const char* table;
        std::vector<std::vector<QVariant>> rows;
    };
    // Dates show what storing does to midnight: the reader gives "1899-12-30 00:00:00" for the
    // second row of vremen and the table holds "1899-12-30", while the third row keeps its
    // 09:15:00. The second test row has a Null between two texts, so a shifted column would be
    // noticed.
    const Expected tables[] = {
        {"lection",
         {{number(1), text("Лекция 1. Введение в информатику")},
          {number(2), text("Многострочный текст\r\nвторая строка, \"кавычки\", запятая; tab\tконец")},
          {number(3), QVariant(longMemo())}}},
        {"test",
         {{number(1), text("Сколько бит в байте?"), text("4"), text("8"), text("16"), text("32"), text("64"),
           text("B")},
          {number(2), text("Столица России?"), text("Москва"), text("Киев"), text("Минск"), text("Рига"),
           Null, text("A")}}},
        {"vremen",
         {{number(1), text("Тест по информатике"), text("2009-03-15 14:30:05"), text("10А"), number(18),
           text("Иванов"), text("Пётр"), number(90), number(5)},
          {number(2), text("Тест по информатике"), text("1899-12-30"), text("10Б"), number(7),
           text("Сидорова"), text("Анна"), number(35), number(2)},
          {number(3), text("Время только"), text("1899-12-30 09:15:00"), text("11В"), number(0), text("Ли"),
           text("Ян"), number(0), number(0)}}},
        {"present",
         {{number(1), text("Урок 1"), text("C:\\Презентации\\урок1.ppt")},
          {number(2), text("Mixed ASCII и кириллица"), text("D:\\data\\a.pps")}}},
    };
    for (const Expected& expected : tables) {
        EXPECT_EQ(storedRows(database(), QString::fromUtf8(expected.table)), expected.rows) << expected.table;
    }

    // users and skins: the stored rows come first and unchanged, except the password verifiers.
    const auto users = storedRows(database(), QStringLiteral("users"));
    // Stops here on a wrong count, since the loop below indexes accounts by the same number.
    ASSERT_EQ(users.size(), 3u);
    const std::vector<std::vector<QVariant>> accounts = {
        {number(1), text("admin"), text("Администратор")},
        {number(2), text("Иванов"), text("Ученик")},
        {number(3), text("Ёжикова Юлия"), Null},
    };
    for (size_t i = 0; i < users.size(); ++i) {
        // Column 2 is left out: it holds the password verifier, which cannot be compared with a
        // fixed text. ReplacesEveryPlainPasswordWithItsVerifier checks it.
        EXPECT_EQ((std::vector<QVariant>{users[i][0], users[i][1], users[i][3]}), accounts[i]);
    }
    const auto skins = storedRows(database(), QStringLiteral("skins"));
    // At least two and not exactly two, because carrySkins may add the program's own skins after
    // the old rows.
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(skins[0], (std::vector<QVariant>{number(1), text("Классический"), text("*")}));
    EXPECT_EQ(skins[1], (std::vector<QVariant>{number(2), text("Зимний"), text("")}));
}

TEST_F(ImportedFixture, KeepsNullApartFromTheEmptyText) {
    // libmdb hands out both as an empty buffer; only the row's null flags tell them apart.
    Database opened(database());
    // User 3 is asked twice because reading the text alone would give an empty string for NULL as
    // well; typeof says which one is stored. The uroven of the same row is a real NULL, so both
    // kinds are met in one record.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT typeof(pass) FROM users WHERE id = 3", "text"},
        {"SELECT pass FROM users WHERE id = 3", ""},
        {"SELECT typeof(uroven) FROM users WHERE id = 3", "null"},
        {"SELECT typeof(E) FROM test WHERE id = 2", "null"},
        {"SELECT typeof(metka) FROM skins WHERE id = 2", "text"},
    };
    for (const auto& [sql, result] : cases) {
        Statement query = opened.prepare(QString::fromUtf8(sql));
        ASSERT_TRUE(query.step()) << sql;
        EXPECT_EQ(query.text(0), QString::fromUtf8(result)) << sql;
    }
}

TEST_F(ImportedFixture, ReadsAMemoWholePastLibmdbsBindSize) {
    // Indexes count from zero: row 2 is the third lecture, column 1 its text.
    const QString memo = storedRows(database(), QStringLiteral("lection"))[2][1].toString();
    // Makes sure the memo really is longer than the 16384-byte buffer; with a shorter one the
    // comparison below would show nothing about long values.
    EXPECT_GT(memo.toUtf8().size(), 16384);
    EXPECT_EQ(memo, longMemo());
    // The program shows it, and says why it will not save it unchanged.
    EXPECT_TRUE(notes->join(QLatin1Char('\n')).contains(QStringLiteral("длиннее 255 знаков (id 3)")));
}

TEST_F(ImportedFixture, ReplacesEveryPlainPasswordWithItsVerifier) {
    const auto users = storedRows(database(), QStringLiteral("users"));
    // Pairs a row index with its plain password. The third account, row 2, is absent because its
    // password is empty.
    const std::pair<int, const char*> passwords[] = {{0, "секрет"}, {1, "пароль123"}};
    for (const auto& [row, password] : passwords) {
        const QString stored = users[size_t(row)][2].toString();
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
        EXPECT_TRUE(PasswordVerifier::check(stored, QString::fromUtf8(password)));
        // A wrong password has to fail too, or a check that accepts anything would pass.
        EXPECT_FALSE(PasswordVerifier::check(stored, QStringLiteral("не тот")));
    }
    // No file of the new directory holds a password readably, in any encoding the old files used.
    QStringEncoder windows1251("windows-1251");
    QDirIterator files(directory->newPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QByteArray bytes = fileContents(files.next());
        for (const auto& [row, password] : passwords) {
            const QString plain = QString::fromUtf8(password);
            // The same password is looked for as UTF-8, as Windows-1251 and as the raw UTF-16
            // units in memory, two bytes for each unit, so a six-letter word gives 12 bytes.
            for (const QByteArray& form :
                 {plain.toUtf8(), QByteArray(windows1251.encode(plain)),
                  QByteArray(reinterpret_cast<const char*>(plain.utf16()), plain.size() * 2)}) {
                EXPECT_FALSE(bytes.contains(form)) << files.filePath().toStdString();
            }
        }
    }
    // An account with an empty password is carried over all the same, and the notes name it.
    EXPECT_TRUE(notes->join(QLatin1Char('\n')).contains(QStringLiteral("«Ёжикова Юлия» нет пароля")));
}

TEST_F(ImportedFixture, NamesWhatItLeftOutOrAdded) {
    const QString all = notes->join(QLatin1Char('\n'));
    // The fixture's extra table probe has no place in the new database, so the notes have to say
    // it was left behind.
    EXPECT_TRUE(all.contains(QStringLiteral("не перенесены: «probe»")));
    EXPECT_TRUE(all.contains(QStringLiteral("«Классический», «Зимний» у программы нет замены")));
    EXPECT_TRUE(all.contains(QStringLiteral("нет папки «lection»")));
}

TEST(JetFileTest, RecognisesCountersByTheirFlagsAlone) {
    const std::unique_ptr<JetFile> file = JetFile::open(fixture);
    const std::tuple<const char*, bool> cases[] = {{"users", true}, {"lection", true}, {"test", true},
                                                   {"skins", true}, {"vremen", false}, {"present", false}};
    // All six id columns have the same type, LongInteger, so the type cannot tell a counter from a
    // plain number; vremen and present are the plain ones.
    for (const auto& [table, counter] : cases) {
        const JetColumn id = file->columns(QString::fromUtf8(table)).front();
        EXPECT_EQ(id.type, JetType::LongInteger) << table;
        EXPECT_EQ(id.autoNumber, counter) << table;
    }
}

TEST_F(ImportedFixture, NumbersNewRecordsAfterTheImportedOnes) {
    Database opened(database());
    TableCursor users(opened, QStringLiteral("users"));
    users.insert();
    users.setFieldText(QStringLiteral("user"), QStringLiteral("Новый"));
    users.post();
    // The import brought ids 1 to 3, so the next record has to get 4 and not start again at 1.
    EXPECT_EQ(users.fieldInteger(QStringLiteral("id")), 4);
    // The database is shared by the suite, and another test expects exactly three users, whichever
    // of them runs first.
    opened.execute(QStringLiteral("DELETE FROM users WHERE id = 4"));
}

TEST(JetFileTest, ReadsDatesWithTheFormatItSets) {
    // libmdb's own format is the locale's, with two-digit years: 1899 and 1999 would read alike.
    const std::unique_ptr<JetFile> file = JetFile::open(fixture);
    const std::vector<JetColumn> columns = file->columns(QStringLiteral("vremen"));
    const auto data = std::find_if(columns.begin(), columns.end(),
                                   [](const JetColumn& c) { return c.name == QStringLiteral("data"); });
    // The iterator is turned into a column index just below, which would be meaningless if the
    // column were not found.
    ASSERT_NE(data, columns.end());
    QStringList dates;
    // Asks for one column by its index, so each row holds a single value and front() is the date.
    for (const JetRow& row : file->rows(QStringLiteral("vremen"), {int(data - columns.begin())})) {
        dates << row.front().value_or(QString());
    }
    EXPECT_EQ(dates,
              (QStringList{QStringLiteral("2009-03-15 14:30:05"), QStringLiteral("1899-12-30 00:00:00"),
                           QStringLiteral("1899-12-30 09:15:00")}));
}

TEST(JetFileTest, ReadsJet3TextInACodePageThatHoldsCyrillic) {
    // The first three pages hold Cyrillic and keep their own encodings. The last three, 1252, 0
    // and 437, are read as Windows-1251.
    const std::pair<int, const char*> cases[] = {
        {1251, "WINDOWS-1251"}, {866, "CP866"},      {20866, "KOI8-R"},
        {1252, "WINDOWS-1251"}, {0, "WINDOWS-1251"}, {437, "WINDOWS-1251"},
    };
    for (const auto& [page, encoding] : cases) {
        EXPECT_EQ(jet3Encoding(page), QString::fromLatin1(encoding)) << page;
    }
}

TEST(JetImportTest, CopiesPagesAndResultFilesByteForByte) {
    OldDirectory directory;
    QStringEncoder windows1251("windows-1251");
    // The Windows-1251 letters are not valid UTF-8, so a copy that passed through a text
    // conversion would change these bytes.
    const QByteArray page =
        QByteArrayLiteral("MIME-Version: 1.0\r\n\r\n") + windows1251.encode(QStringLiteral("Лекция"));
    const QByteArray result = windows1251.encode(QStringLiteral("\r\n\r\n10А\r\nИванов\r\nПётр\r\n"));
    write(directory.oldPath(QStringLiteral("lection/0.mht")), page);
    // The added "1" tells this page from the first, and the upper-case extension checks that the
    // copy is named 1.mht.
    write(directory.oldPath(QStringLiteral("lection/1.MHT")), page + "1");
    write(directory.oldPath(QStringLiteral("lection/readme.txt")), "x");
    write(directory.oldPath(QStringLiteral("usersfile/Иванов Пётр.dat")), result);
    write(directory.oldPath(QStringLiteral("Skins/Classic.asz")), "skin");
    write(directory.oldPath(QStringLiteral("backup_creator.bat")), "copy base.mdb backup");

    const QStringList notes = directory.import();

    EXPECT_EQ(fileContents(directory.newPath(QStringLiteral("lection/0.mht"))), page);
    EXPECT_EQ(fileContents(directory.newPath(QStringLiteral("lection/1.mht"))), page + "1");
    EXPECT_EQ(fileContents(directory.newPath(QStringLiteral("usersfile/Иванов Пётр.dat"))), result);
    // Compares the whole listing, so readme.txt or a second copy under the old spelling would fail
    // it.
    EXPECT_EQ(entriesOf(directory.newPath(QStringLiteral("lection"))),
              (QStringList{QStringLiteral("0.mht"), QStringLiteral("1.mht")}));
    EXPECT_TRUE(notes.join(QLatin1Char('\n')).contains(QStringLiteral("«readme.txt»")));
    // The old script and the old skins folder are named together in one note, as things that were
    // not carried over.
    EXPECT_TRUE(notes.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("не перенесено: «backup_creator.bat», «Skins»")));
}

TEST(JetImportTest, InstallsTheProgramsOwnBackupCommandAndManualAsCreateDoes) {
    OldDirectory directory;
    write(directory.oldPath(QStringLiteral("backup_creator.bat")), "copy base.mdb backup");
    write(directory.oldPath(QStringLiteral("rukovodstvo.mht")), "old manual");
    directory.import();
    const QFileInfo script(directory.newPath(QStringLiteral("backup_creator.bat")));
    ASSERT_TRUE(script.isFile());
    EXPECT_TRUE(script.isExecutable());
    // The old script holds the word "backup" too, so this check needs the next one beside it to
    // show that the file was replaced.
    EXPECT_TRUE(fileContents(script.filePath()).contains("backup"))
        << "the script runs larventa-setup backup";
    EXPECT_FALSE(fileContents(script.filePath()).contains("copy base.mdb")) << "not the old one";
    // The manual expected is the one built into the program's resources, not the "old manual"
    // written above.
    QFile manual(QStringLiteral(":/help/rukovodstvo.mht"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileContents(directory.newPath(QStringLiteral("rukovodstvo.mht"))), manual.readAll());
}

TEST(JetImportTest, CopiesOnlyRegularFilesThatLieInTheFoldersAndNamesTheLinksLeftOut) {
    OldDirectory directory;
    QTemporaryDir elsewhere;
    const QString secret = QDir(elsewhere.path()).filePath(QStringLiteral("shadow"));
    write(secret, "root:secret");
    write(directory.oldPath(QStringLiteral("lection/1.mht")), "page");
    // The link has a proper lecture name, so nothing but its being a link can keep it out.
    ASSERT_TRUE(QFile::link(secret, directory.oldPath(QStringLiteral("lection/0.mht"))));
    // The results folder itself may be a link, to a share say: it is followed, its links are not.
    const QString share = QDir(elsewhere.path()).filePath(QStringLiteral("share"));
    write(QDir(share).filePath(QStringLiteral("Иванов Пётр.dat")), "result");
    // The second link lies inside the shared folder, which shows that following the folder does
    // not extend to links within it.
    ASSERT_TRUE(QFile::link(secret, QDir(share).filePath(QStringLiteral("Петров Иван.dat"))));
    ASSERT_TRUE(QFile::link(share, directory.oldPath(QStringLiteral("usersfile"))));

    const QString notes = directory.import().join(QLatin1Char('\n'));

    EXPECT_EQ(entriesOf(directory.newPath(QStringLiteral("lection"))), QStringList{QStringLiteral("1.mht")});
    EXPECT_EQ(entriesOf(directory.newPath(QStringLiteral("usersfile"))),
              QStringList{QStringLiteral("Иванов Пётр.dat")});
    // Contents are compared as well, so a copied link or an empty file under the right name would
    // not pass.
    EXPECT_EQ(fileContents(directory.newPath(QStringLiteral("usersfile/Иванов Пётр.dat"))), "result");
    EXPECT_TRUE(notes.contains(QStringLiteral("Из папки «lection» не перенесены символические ссылки")) &&
                notes.contains(QStringLiteral("«0.mht»")))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("«Петров Иван.dat»"))) << notes.toStdString();
}

TEST(JetImportTest, LeavesTheOldDirectoryAsItWas) {
    OldDirectory directory;
    write(directory.oldPath(QStringLiteral("lection/0.mht")), "page");
    write(directory.oldPath(QStringLiteral("usersfile/a b.dat")), "result");
    write(directory.oldPath(QStringLiteral("Skins/Classic.asz")), "skin");
    // Taken after the last write, because a snapshot includes sizes and modification times.
    const QStringList before = snapshot(directory.oldPath());
    directory.import();
    EXPECT_EQ(snapshot(directory.oldPath()), before);
}

TEST(JetImportTest, MapsSkinsToTheProgramsOwnByName) {
    QTemporaryDir skinsDirectory;
    // The first name differs from the resource Sea.qss in case, the second matches; carrySkins
    // works on the rows in place and writes the sheets into the given folder.
    OldTable skins{&Schema::table(QStringLiteral("skins")),
                   {{number(4), text("sea"), text("1")}, {number(9), text("Night"), text("")}}};
    EXPECT_EQ(carrySkins(skins, skinsDirectory.path()), QStringList());
    // Both old skins were matched, so no rows are added. The sheets take the names as the rows
    // spell them: "sea" gives sea.qss with the contents of Sea.qss.
    EXPECT_EQ(skins.rows.size(), 2u);
    EXPECT_EQ(entriesOf(skinsDirectory.path()),
              (QStringList{QStringLiteral("Night.qss"), QStringLiteral("sea.qss")}));
    EXPECT_EQ(fileContents(QDir(skinsDirectory.path()).filePath(QStringLiteral("sea.qss"))),
              fileContents(QStringLiteral(":/skins/Sea.qss")));

    QTemporaryDir otherDirectory;
    OldTable unknown{&Schema::table(QStringLiteral("skins")), {{number(2), text("Classic"), text("1")}}};
    const QStringList notes = carrySkins(unknown, otherDirectory.path());
    EXPECT_TRUE(notes.join(QLatin1Char('\n')).contains(QStringLiteral("«Classic»")));
    // Every skin of ours is offered after the old rows.
    const int ours = int(QDir(QStringLiteral(":/skins")).entryList({QStringLiteral("*.qss")}).size());
    ASSERT_EQ(unknown.rows.size(), size_t(1 + ours));
    EXPECT_EQ(unknown.rows[0], (std::vector<QVariant>{number(2), text("Classic"), text("1")}));
    // New ids go on from the old ones: the single old row has id 2, so the first added skin gets
    // 3.
    EXPECT_EQ(unknown.rows[1], (std::vector<QVariant>{number(3), text("Birch"), text("")}));
    EXPECT_EQ(entriesOf(otherDirectory.path()).size(), ours);
}

// The fixture with the UTF-16 spelling of one name changed, for a table or field that is missing.
QByteArray fixtureRenaming(const QString& name, const QString& other) {
    // Both names must have the same length, or everything after them would move and the file would
    // be damaged in more than the name. "present" and "presenX" are 7 units each, so 14 bytes are
    // replaced by 14. Just the first occurrence changes.
    QByteArray bytes = fileContents(fixture);
    const auto utf16 = [](const QString& s) {
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    const qsizetype at = bytes.indexOf(utf16(name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_GE(at, 0);
    bytes.replace(at, name.size() * 2, utf16(other));
    return bytes;
}

TEST(JetImportTest, RefusesWhatItCannotReadAndLeavesNothing) {
    QByteArray sqlite;
    {
        // The directory lives just long enough to produce the bytes of a genuine database of the
        // program; the copy in sqlite outlasts it.
        QTemporaryDir made;
        Database::create(QDir(made.path()).filePath(QStringLiteral("base.mdb")));
        sqlite = fileContents(QDir(made.path()).filePath(QStringLiteral("base.mdb")));
    }
    const QByteArray jet = fileContents(fixture);
    // The cases go deeper step by step: bytes that are not Jet, a database of the program itself,
    // a valid header with nothing or zeros after it, a sound file lacking a name the program
    // needs, and a catalog that does not end. Each has its own message fragment.
    const std::tuple<const char*, QByteArray, const char*> cases[] = {
        {"empty file", QByteArray(), "не является базой данных Microsoft Access"},
        {"text", QByteArrayLiteral("Это не база данных\r\n"), "не является базой данных Microsoft Access"},
        {"program's own database", sqlite, "уже в формате программы"},
        {"first page only", jet.left(4096), "повреждён"},
        {"header and zeros", jet.left(4096) + QByteArray(8192, '\0'), "повреждён"},
        {"missing table", fixtureRenaming(QStringLiteral("present"), QStringLiteral("presenX")),
         "нет таблицы «present»"},
        {"missing field", fixtureRenaming(QStringLiteral("otvet"), QStringLiteral("otveX")),
         "таблице «test» базы данных «"},
        // Found by fuzzing: its catalog sends the Access reader round, taking memory as it goes.
        {"catalog the reader never leaves",
         fileContents(QStringLiteral(LARVENTA_FIXTURES "/jet/damaged-catalog.mdb")),
         "чтение её таблиц пришлось прервать"},
    };
    for (const auto& [what, bytes, message] : cases) {
        OldDirectory directory;
        write(directory.oldPath(QStringLiteral("base.mdb")), bytes);
        try {
            directory.import();
            ADD_FAILURE() << what << ": no error";
        } catch (const ImportError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(message))) << what << ": " << error.what();
            // Whatever went wrong, the message has to name the file concerned.
            EXPECT_TRUE(error.message().contains(QStringLiteral("base.mdb"))) << what << ": " << error.what();
        }
        // The old directory must be the sole entry left, so a half-made target or a temporary
        // neighbour fails the case.
        EXPECT_EQ(entriesOf(directory.root.path()), QStringList{QStringLiteral("old")}) << what;
    }
}

TEST(JetImportTest, ReadsTheBytesOfAFileAsItReadsTheFile) {
    const OldDatabase fromBytes = readOldDatabase(fileContents(fixture));
    const OldDatabase fromFile = readOldDatabase(*JetFile::open(fixture));
    // Six tables are required first; with none the loop would compare nothing and pass.
    ASSERT_EQ(fromBytes.tables.size(), 6u);
    for (size_t i = 0; i < fromBytes.tables.size(); ++i) {
        EXPECT_EQ(fromBytes.tables[i].rows, fromFile.tables[i].rows)
            << fromBytes.tables[i].schema->name.toStdString();
    }
    EXPECT_THROW(readOldDatabase(QByteArrayLiteral("SQLite format 3")), ImportError);
}

TEST(JetImportTest, FailsWholeWhenACopyCannotBeMade) {
    OldDirectory directory;
    write(directory.oldPath(QStringLiteral("lection/0.mht")), "page");
    // Extensions are written in lower case in the new directory, so both names become 0.mht and
    // the second copy finds its place taken. The two files can exist together only where file
    // names are case-sensitive.
    write(directory.oldPath(QStringLiteral("lection/0.MHT")), "other page");
    const QStringList before = snapshot(directory.oldPath());
    // The directories above the target are made for it, and go again with it.
    const QString nested = QDir(directory.root.path()).filePath(QStringLiteral("курсы/2025/new"));
    EXPECT_THROW(importWorkingDirectory({directory.oldPath(), nested, PasswordVerifier::Cost::Minimal}),
                 ImportError);
    // The failed import has to remove "курсы" and "2025" as well as "new", because it made all
    // three.
    EXPECT_EQ(entriesOf(directory.root.path()), QStringList{QStringLiteral("old")});
    EXPECT_EQ(snapshot(directory.oldPath()), before);
}

TEST(JetImportTest, RefusesATargetThatIsNotANewPlace) {
    OldDirectory directory;
    // Writing through newPath creates the target and makes it non-empty, which the first case
    // needs.
    write(directory.newPath(QStringLiteral("kept.txt")), "kept");
    // The last target does not exist yet, so it is refused for where it lies and not for what it
    // holds.
    const std::pair<QString, const char*> cases[] = {
        {directory.newPath(), "уже существует и не пуст"},
        {directory.oldPath(), "не может лежать в старом"},
        {directory.oldPath(QStringLiteral("inside/new")), "не может лежать в старом"},
    };
    const QStringList before = snapshot(directory.oldPath());
    for (const auto& [target, message] : cases) {
        try {
            importWorkingDirectory({directory.oldPath(), target, PasswordVerifier::Cost::Minimal});
            ADD_FAILURE() << message;
        } catch (const ImportError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(message))) << error.what();
        }
    }
    EXPECT_EQ(snapshot(directory.oldPath()), before);
    // The file that was there before survives, so a refusal does not clean the target up as a
    // failed copy does.
    EXPECT_EQ(entriesOf(directory.newPath()), QStringList{QStringLiteral("kept.txt")});
}

TEST(JetImportTest, CommandLineSaysWhatIsWrongAndExitsWithOne) {
    OldDirectory directory;
    write(directory.oldPath(QStringLiteral("base.mdb")), "not a database");
    QProcess setup;
    // Starts the built tool as a process of its own, so the exit code and the error stream are
    // checked as a shell would see them.
    setup.start(QStringLiteral(LARVENTA_SETUP),
                {QStringLiteral("import"), directory.oldPath(), directory.newPath()});
    // The exit code means something only once the process has ended, so a timeout stops the test
    // here.
    ASSERT_TRUE(setup.waitForFinished(60000));
    EXPECT_EQ(setup.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(setup.readAllStandardError())
                    .contains(QStringLiteral("не является базой данных Microsoft Access (Jet)")));
    EXPECT_FALSE(QFileInfo::exists(directory.newPath()));
}

TEST_F(ImportedFixture, ProgramStartsInTheNewDirectoryWithTheOldLectures) {
    // The program finds its course in the current directory, which belongs to the whole process
    // and has to be restored for later tests.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(directory->newPath());
    {
        // The inner block ends the program before the directory changes back, while its relative
        // paths still hold.
        RunningProgram program;
        const ListBox* lectures = program->Form1->ListBox1;
        ASSERT_EQ(lectures->count(), 3);
        EXPECT_EQ(lectures->itemText(0), QStringLiteral("Лекция 1. Введение в информатику"));
        // The list shows the long memo whole, though the import notes mention its length.
        EXPECT_EQ(lectures->itemText(2), longMemo());
        EXPECT_TRUE(program.services.errors.isEmpty())
            << program.services.errors.join(QLatin1Char('\n')).toStdString();
    }
    QDir::setCurrent(previous);
}

} // namespace
