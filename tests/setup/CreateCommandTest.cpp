/*
 * Runs the setup tool's create command on fresh temporary folders and judges it by its exit code,
 * its output and what it leaves on disk. The success cases read the result back through the
 * program's own code: Database for the rows, PasswordVerifier for the stored password, parseMht
 * for the lecture archives and RunningProgram for a real start. The failure cases compare a
 * listing of the folder taken before the run with one taken after it. Each test, or each round of
 * a table-driven one, has its own QTemporaryDir; the only shared state touched is the process's
 * current directory, which one test changes and puts back.
 */
#include "SetupTool.h"
#include "data/PasswordVerifier.h"
#include "platform/mht/MhtArchive.h"
#include "platform/ui/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/RunningProgram.h"
#include "windows/Unit1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every path below the folder, hidden ones too.
QStringList treeOf(const QString& folder) {
    QStringList paths;
    // NoDotAndDotDot keeps "." and ".." out of the walk; Hidden and System add what a plain
    // listing leaves out, so a leftover dot file shows up too.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        // Relative paths make an entry read like "course/notes.txt", whatever random name the
        // temporary folder got.
        paths << QDir(folder).relativeFilePath(walk.next());
    }
    // QDirIterator promises no order, so without the sort two listings of the same tree could
    // compare as different.
    paths.sort();
    return paths;
}

// Blanks and Cyrillic in the path, as a teacher names a course.
const QString courseName = QStringLiteral("Курс информатики 2024");

TEST(CreateCommandTest, WithoutTheDemoTheDirectoryHoldsTheAdministratorTheSkinsAndTheBackupCommand) {
    QTemporaryDir parent;
    const QString course = QDir(parent.path()).filePath(courseName);
    // The login travels as an argument, the password as the first line of standard input.
    const ToolRun run = runTool(
        {QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("Преподаватель")},
        QByteArrayLiteral("пароль\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(course)) << run.output.toStdString();

    // The list is compared whole, so an extra entry fails the test just as a missing one does.
    EXPECT_EQ(entriesOf(course),
              (QStringList{QStringLiteral("Skins"), QStringLiteral("backup_creator.bat"),
                           QStringLiteral("base.mdb"), QStringLiteral("lection"),
                           QStringLiteral("rukovodstvo.mht"), QStringLiteral("usersfile")}));
    EXPECT_EQ(fileContents(course + QStringLiteral("/rukovodstvo.mht")),
              fileContents(QStringLiteral(LARVENTA_MANUAL)))
        << "the user's manual is installed";
    EXPECT_TRUE(entriesOf(course + QStringLiteral("/lection")).isEmpty());
    EXPECT_TRUE(entriesOf(course + QStringLiteral("/usersfile")).isEmpty());
    // The execute permission is a matter of its own on Unix: the .bat ending does not bring it, so
    // the command has to set it.
    EXPECT_TRUE(QFileInfo(course + QStringLiteral("/backup_creator.bat")).isExecutable());

    Database database(course + QStringLiteral("/base.mdb"));
    // The columns are glued into one text per row, and the list has one element, so this also
    // proves that no second account was made.
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT \"user\" || '|' || uroven FROM users")),
              QStringList{QStringLiteral("Преподаватель|Администратор")});
    // value(0) gives an empty string if the table has no row, where an index would go out of
    // range.
    const QString verifier = rowsOf(database, QStringLiteral("SELECT pass FROM users")).value(0);
    // First that the column holds a verifier at all, then that it belongs to the password without
    // the newline that ended the input.
    EXPECT_TRUE(PasswordVerifier::isVerifier(verifier));
    EXPECT_TRUE(PasswordVerifier::check(verifier, QStringLiteral("пароль")));
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT count(*) FROM lection")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT count(*) FROM test")),
              QStringList{QStringLiteral("0")});

    // Every skin the program carries, one row each, the first one active, each with its sheet.
    const QStringList sheets = QDir(QStringLiteral(LARVENTA_SKINS)).entryList({QStringLiteral("*.qss")});
    // entryList sorts by name unless told otherwise, and the rows of the table are expected in
    // that same order. For sheets a.qss and b.qss the list becomes "a|1", "b|".
    QStringList expectedRows;
    for (const QString& sheet : sheets) {
        const QString name = QFileInfo(sheet).completeBaseName();
        // The list is empty only while the first name is being added, so only that row gets the
        // mark 1. The others need an empty text and not NULL: in SQL, NULL joined with || makes
        // the whole result NULL, and the name would be lost with it.
        expectedRows << name + (expectedRows.isEmpty() ? QStringLiteral("|1") : QStringLiteral("|"));
        EXPECT_EQ(fileContents(course + QStringLiteral("/Skins/") + sheet),
                  fileContents(QStringLiteral(LARVENTA_SKINS "/") + sheet))
            << sheet.toStdString();
    }
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT skinname || '|' || metka FROM skins")), expectedRows);
}

TEST(CreateCommandTest, TheDemoCourseHasSixArchivesTheViewerReadsEightyQuestionsAndItsSkins) {
    QTemporaryDir parent;
    const QString course = QDir(parent.path()).filePath(courseName);
    const ToolRun run = runTool({QStringLiteral("create"), course, QStringLiteral("--admin"),
                                 QStringLiteral("admin"), QStringLiteral("--demo")},
                                QByteArrayLiteral("secret\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    Database database(course + QStringLiteral("/base.mdb"));
    // The order by id matters: the title at index i is checked against the file i.mht, so the six
    // lectures must be 0.mht to 5.mht.
    const QStringList titles = rowsOf(database, QStringLiteral("SELECT lection FROM lection ORDER BY id"));
    // Stops here on a wrong count, since the loop below runs once per title and would check
    // nothing for an empty table.
    ASSERT_EQ(titles.size(), 6);
    EXPECT_EQ(entriesOf(course + QStringLiteral("/lection")).size(), 6);
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        const QByteArray bytes = fileContents(course + QStringLiteral("/lection/%1.mht").arg(i));
        // Saved the way Word saves a page: Windows-1251 text in quoted-printable.
        EXPECT_TRUE(bytes.contains("charset=\"windows-1251\""));
        EXPECT_TRUE(bytes.contains("Content-Transfer-Encoding: quoted-printable"));
        QString error;
        const std::optional<MhtDocument> page = parseMht(bytes, &error);
        // The optional is dereferenced from here on, so an archive that can't be parsed has to end
        // the test, with the parser's own words.
        ASSERT_TRUE(page) << error.toStdString();
        // The title from the database is looked for in the decoded page. As the titles are
        // Cyrillic, a match also shows that the quoted-printable and Windows-1251 layers were
        // undone correctly.
        EXPECT_TRUE(page->html.contains(QStringLiteral("<title>%1</title>").arg(titles[i])));
        EXPECT_TRUE(page->html.contains(QStringLiteral("<h1>%1</h1>").arg(titles[i])));
        // An ASSERT because resources[0] and resources[1] are indexed below; their order, picture
        // first and style sheet second, is part of what is checked.
        ASSERT_EQ(page->resources.size(), 2);
        // section(u'/', -2) keeps the last two pieces of the location: "a/b/c.png" gives
        // "b/c.png", the folder with the file name.
        for (const MhtResource& part : page->resources) {
            // The page refers to each of its parts by the part's name in its folder.
            const QString name = part.location.section(u'/', -2);
            EXPECT_TRUE(page->html.contains(name)) << name.toStdString();
        }
        EXPECT_EQ(page->resources[0].contentType, QStringLiteral("image/png"));
        EXPECT_TRUE(page->resources[0].data.startsWith("\x89PNG\r\n"));
        EXPECT_TRUE(page->resources[1].contentType.startsWith(QStringLiteral("text/css")));
        EXPECT_TRUE(page->resources[1].data.contains("h1 {"));
    }

    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT count(*) FROM test")),
              QStringList{QStringLiteral("80")});
    // Counts the broken questions and expects none: an answer letter outside A to E, or an empty
    // text in the question or in one of its five options. Single quotes make 'A' a letter, double
    // quotes make "A" a column.
    EXPECT_EQ(
        rowsOf(database, QStringLiteral("SELECT count(*) FROM test WHERE otvet NOT IN ('A','B','C','D','E') "
                                        "OR '' IN (vopros, \"A\", \"B\", \"C\", \"D\", \"E\")")),
        QStringList{QStringLiteral("0")});
    // Row order counts here too: Birch comes first and is the active one, the other eight carry an
    // empty mark.
    EXPECT_EQ(rowsOf(database, QStringLiteral("SELECT skinname || '|' || metka FROM skins")),
              (QStringList{QStringLiteral("Birch|1"), QStringLiteral("Night|"), QStringLiteral("Sea|"),
                           QStringLiteral("Graphite|"), QStringLiteral("Sand|"), QStringLiteral("Paper|"),
                           QStringLiteral("Contrast|"), QStringLiteral("Dusk|"), QStringLiteral("Lilac|")}));
    for (const QString& skin : rowsOf(database, QStringLiteral("SELECT skinname FROM skins"))) {
        EXPECT_TRUE(QFileInfo(course + QStringLiteral("/Skins/") + skin + QStringLiteral(".qss")).isFile())
            << skin.toStdString();
    }
}

TEST(CreateCommandTest, TheProgramStartsInADemoDirectoryAndListsItsLectures) {
    QTemporaryDir parent;
    const QString course = QDir(parent.path()).filePath(courseName);
    ASSERT_EQ(runTool({QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("admin"),
                       QStringLiteral("--demo")},
                      QByteArrayLiteral("secret\n"))
                  .exitCode,
              0);
    // RunningProgram is given no path, so the course is reached through the current directory.
    // That belongs to the whole process and must be put back for the tests that run later.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(course));
    QStringList listed;
    {
        // The inner block ends the program before the current directory changes back and before
        // the temporary folder is deleted. The lectures are copied into listed, as the list box is
        // gone by the time they are checked.
        RunningProgram program;
        listed = RunningProgram::entries(program->Form1->ListBox1);
        EXPECT_TRUE(program.services.errors.isEmpty()) << program.services.errors.join(u'\n').toStdString();
    }
    // Restored before the checks on the list. Between the change and this line there are only
    // EXPECTs, which do not leave the function, so a failed check can't skip it.
    QDir::setCurrent(previous);
    EXPECT_EQ(listed.size(), 6);
    EXPECT_EQ(listed.value(0), QStringLiteral("Лекция 1. Информация и её измерение"));
}

// The table sets the rule for reading the password: a line end, "\n" or "\r\n", is cut off and may
// be missing, blanks at both ends belong to the password, and later lines are ignored.
TEST(CreateCommandTest, ThePasswordIsTheFirstLineOfStandardInputAndIsNeverStoredOrShown) {
    const struct {
        QByteArray input;
        QString password;
    } cases[] = {
        {QByteArrayLiteral("secret\n"), QStringLiteral("secret")},
        {QByteArrayLiteral("secret"), QStringLiteral("secret")},
        {QByteArrayLiteral("secret\r\n"), QStringLiteral("secret")},
        {QByteArrayLiteral("  пароль с пробелами  \n"), QStringLiteral("  пароль с пробелами  ")},
        {QByteArrayLiteral("first\nsecond\n"), QStringLiteral("first")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QTemporaryDir parent;
        const QString course = QDir(parent.path()).filePath(QStringLiteral("course"));
        const ToolRun run = runTool(
            {QStringLiteral("create"), course, QStringLiteral("--admin"), QStringLiteral("admin")}, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // These are plain text searches, so a password added to the table must not be empty or
        // occur in the login, the folder name or the tool's usual messages.
        EXPECT_FALSE(run.output.contains(c.password));
        EXPECT_FALSE(run.errors.contains(c.password));
        // Searches the raw bytes of the database file, hence the UTF-8 form, which would also find
        // the password outside the users table.
        EXPECT_FALSE(fileContents(course + QStringLiteral("/base.mdb")).contains(c.password.toUtf8()));
        Database database(course + QStringLiteral("/base.mdb"));
        const QString verifier = rowsOf(database, QStringLiteral("SELECT pass FROM users")).value(0);
        EXPECT_TRUE(PasswordVerifier::check(verifier, c.password));
        // One letter more must be refused; otherwise a check that accepts everything would pass.
        EXPECT_FALSE(PasswordVerifier::check(verifier, c.password + QStringLiteral("x")));
    }
}

TEST(CreateCommandTest, AFailureLeavesEverythingAsItWas) {
    const QStringList admin = {QStringLiteral("--admin"), QStringLiteral("admin")};
    const QByteArray password = QByteArrayLiteral("secret\n");
    // One row per refusal. options follow the target on the command line, and message is a
    // fragment that must appear among the errors. The login of 300 letters exceeds the limit of
    // 255, and its target a/b/course shows that folders made on the way, a and a/b, must not stay
    // behind either.
    const struct {
        const char* what;
        QString target;
        QStringList options;
        QByteArray input;
        // A file there before, relative to the parent folder.
        QString existingFile;
        QString message;
    } cases[] = {
        {"no password", QStringLiteral("course"), admin, {}, {}, QStringLiteral("Не задан пароль")},
        {"no administrator", QStringLiteral("course"), {}, password, {}, QStringLiteral("--admin")},
        {"a login the table refuses, under folders still to make",
         QStringLiteral("a/b/course"),
         {QStringLiteral("--admin"), QString(300, QChar(u'я'))},
         password,
         {},
         QStringLiteral("длиннее 255")},
        {"a directory that is not empty", QStringLiteral("course"), admin, password,
         QStringLiteral("course/notes.txt"), QStringLiteral("не пуст")},
        {"a file in the way", QStringLiteral("course"), admin, password, QStringLiteral("course"),
         QStringLiteral("уже существует")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir parent;
        if (!c.existingFile.isEmpty()) {
            const QString path = QDir(parent.path()).filePath(c.existingFile);
            // Makes the folder of the existing file. For "course/notes.txt" that is the target
            // itself, which is then not empty; for "course" it is the parent, and the target
            // becomes a file.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        // Taken after the existing file is in place and before the tool runs, so that the only
        // difference there could be is the tool's doing.
        const QStringList before = treeOf(parent.path());
        const ToolRun run =
            runTool(QStringList{QStringLiteral("create"), QDir(parent.path()).filePath(c.target)} + c.options,
                    c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        EXPECT_EQ(treeOf(parent.path()), before);
    }
}

} // namespace
