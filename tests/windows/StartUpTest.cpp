/*
 * Checks what start-up does with a missing, foreign, damaged or sound database, and when the
 * windows and their controls come into being. The refusal tests go through runProgram() and judge
 * its exit status and the recorded error boxes. The others build a Program themselves, which lets
 * them look at the windows between construction and start(). The program is not handed a path, so
 * the TestDirectory has to exist, with its contents ready, before the program is made.
 */
#include "app/Program.h"
#include "platform/recording/RecordingServices.h"
#include "tests/support/Files.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit14.h"
#include "windows/Unit15.h"
#include "windows/Unit16.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"
#include "windows/Unit7.h"
#include "windows/Unit8.h"
#include "windows/Unit9.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Carries the errors out of startIn(), whose services object ends with the call.
struct FailedStart {
    int status;
    QStringList errors;
};

// Nothing is read from the parameter; it makes the caller hold a live directory while the program
// runs.
FailedStart startIn(TestDirectory&) {
    RecordingServices services;
    const int status = runProgram(services);
    return {status, services.errors};
}

TEST(StartUpTest, WithoutTheDatabaseStartUpStopsWithAClearErrorAndCreatesNothing) {
    TestDirectory folder(TestDirectory::Contents::Empty);
    const FailedStart start = startIn(folder);
    EXPECT_EQ(start.status, 1);
    ASSERT_EQ(start.errors.size(), 1);
    EXPECT_TRUE(start.errors[0].contains(QStringLiteral("Не найден файл базы данных")))
        << start.errors[0].toStdString();
    // SQLite by default creates a file it is asked to open and does not find. The folder must stay
    // empty, so the absence has to be noticed before that.
    EXPECT_TRUE(entriesOf(folder.path()).isEmpty())
        << entriesOf(folder.path()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* widget) { return widget->isVisible(); }));
}

TEST(StartUpTest, AnAccessDatabaseIsRefusedWithTheImportNamed) {
    TestDirectory folder(TestDirectory::Contents::Empty);
    ASSERT_TRUE(QFile::copy(QStringLiteral(LARVENTA_FIXTURES "/jet/base.mdb"),
                            folder.file(QStringLiteral("base.mdb"))));
    // Read before the start, to compare byte for byte afterwards.
    const QByteArray before = folder.readFile(QStringLiteral("base.mdb"));
    const FailedStart start = startIn(folder);
    EXPECT_EQ(start.status, 1);
    ASSERT_EQ(start.errors.size(), 1);
    // The message must hold the whole import command with this folder in native separators. The
    // part in angle brackets is literal text, meaning "new directory".
    EXPECT_TRUE(start.errors[0].contains(QStringLiteral("larventa-setup import ") +
                                         QDir::toNativeSeparators(folder.path()) +
                                         QStringLiteral(" <новый каталог>")))
        << start.errors[0].toStdString();
    EXPECT_EQ(folder.readFile(QStringLiteral("base.mdb")), before);
    // The listing is compared as well as the bytes, so a converted copy or a side file left next
    // to the database is noticed.
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("base.mdb")});
}

// Notes the window each error box would belong to, as the real boxes ask for their owner.
class OwnerNotingServices : public RecordingServices {
public:
    void errorBox(const QString& text) override {
        // The owner is asked for at the moment the box would open; later the answer could be
        // another window.
        errorOwners.push_back(boxOwner());
        RecordingServices::errorBox(text);
    }
    // For comparing only. By the time a test looks, runProgram() has returned and the windows may
    // be gone, so these pointers must not be followed.
    std::vector<QWidget*> errorOwners;
};

struct Damage {
    const char* table;
    const char* kind;
    // Run in order: the table has to be renamed before a view can take its name.
    QStringList sql;
    QString named; // what the message must name besides the file
};

// Gives 20 cases: three kinds of damage for each of six tables, and two that concern the row id.
std::vector<Damage> everySchemaDamage() {
    const std::pair<const char*, const char*> usedFields[] = {
        {"users", "uroven"}, {"lection", "lection"}, {"test", "otvet"},
        {"vremen", "group"}, {"skins", "metka"},     {"present", "put"},
    };
    std::vector<Damage> damages;
    for (const auto& [table, field] : usedFields) {
        const QString name = QLatin1String(table);
        damages.push_back({table, "dropped", {QStringLiteral("DROP TABLE %1").arg(name)}, name});
        // The view returns the same columns and rows under the old name, so only the kind of
        // object is wrong. A check that merely selects from the table would let it pass. The
        // expected word is Russian for "view".
        damages.push_back({table,
                           "a view",
                           {QStringLiteral("ALTER TABLE %1 RENAME TO old_%1").arg(name),
                            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM old_%1").arg(name)},
                           QStringLiteral("представление")});
        // The column name is quoted because group, in table vremen, is an SQL keyword.
        damages.push_back(
            {table,
             "missing a field",
             {QStringLiteral("ALTER TABLE %1 DROP COLUMN \"%2\"").arg(name, QLatin1String(field))},
             QStringLiteral("«%1»").arg(QLatin1String(field))});
    }
    // The id is a proper primary key here, but a table made WITHOUT ROWID has no rowid at all.
    damages.push_back(
        {"vremen",
         "without rowid",
         {QStringLiteral("DROP TABLE vremen"),
          QStringLiteral("CREATE TABLE vremen (id INTEGER PRIMARY KEY, listname TEXT, data DATETIME, "
                         "\"group\" TEXT, ball INTEGER, fam TEXT, nam TEXT, procent INTEGER, "
                         "ocenka INTEGER) WITHOUT ROWID")},
         QStringLiteral("rowid")});
    // In SQLite a column stands for the rowid only when declared INTEGER PRIMARY KEY. A plain
    // INTEGER id is an ordinary column that may repeat or be null.
    damages.push_back(
        {"test",
         "an id that is not the rowid",
         {QStringLiteral("DROP TABLE test"),
          QStringLiteral("CREATE TABLE test (id INTEGER, vopros TEXT, A TEXT, B TEXT, C TEXT, D TEXT, "
                         "E TEXT, otvet TEXT)")},
         QStringLiteral("INTEGER PRIMARY KEY")});
    return damages;
}

TEST(StartUpTest, EveryDamagedTableStopsStartUpWithItsMessageAndNoBoxOverAFreedWindow) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    for (const Damage& damage : everySchemaDamage()) {
        const std::string label = std::string(damage.table) + " " + damage.kind;
        TestDirectory folder;
        folder.addUser(QStringLiteral("admin"), QStringLiteral("x"), QStringLiteral("Администратор"));
        folder.addLecture(QStringLiteral("Лекция"));
        folder.addQuestion(QStringLiteral("Вопрос"));
        for (const QString& sql : damage.sql) {
            folder.execute(sql);
        }
        // The damage is complete and the folder's connection closed before the program opens the
        // file.
        folder.closeDatabase();
        OwnerNotingServices services;
        const int status = runProgram(services);
        EXPECT_EQ(status, 1) << label;
        // Fatal because the first message is read next. It ends the whole test, so the damages
        // after this one are not tried.
        ASSERT_EQ(services.errors.size(), 1) << label;
        const QString& message = services.errors[0];
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("base.mdb")))))
            << label << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(damage.table))) << label << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(damage.named)) << label << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("larventa-setup create")))
            << label << ": " << message.toStdString();
        // One comparison checks two things: there was exactly one box, and it had no owner. A
        // window freed during the failed start must not be offered as its parent.
        EXPECT_EQ(services.errorOwners, std::vector<QWidget*>{nullptr}) << label;
    }
}

TEST(StartUpTest, ADatabaseInWalModeStartsAndAnIdThatIsNotTheRowidStops) {
    LARVENTA_ONLY_ON_BASE_MDB("about base.mdb itself");
    {
        TestDirectory folder;
        folder.addQuestion(QStringLiteral("Вопрос"));
        // SQLite keeps WAL mode in the file itself, so it is still in force after the connection
        // closes.
        folder.execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        folder.closeDatabase();
        RecordingServices services;
        Program program(services);
        program.start();
        EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join(QLatin1Char('\n')).toStdString();
    }
    // The block above has ended, so its program and folder are gone before this folder is made.
    TestDirectory folder;
    folder.execute(QStringLiteral("DROP TABLE lection"));
    folder.execute(QStringLiteral("CREATE TABLE lection (id INTEGER, lection TEXT)"));
    folder.closeDatabase();
    const FailedStart start = startIn(folder);
    EXPECT_EQ(start.status, 1);
    ASSERT_EQ(start.errors.size(), 1);
    EXPECT_TRUE(start.errors[0].contains(QStringLiteral("«lection»"))) << start.errors[0].toStdString();
    EXPECT_TRUE(start.errors[0].contains(QStringLiteral("INTEGER PRIMARY KEY")));
}

TEST(StartUpTest, TheWindowsAreCreatedOnceInOrderAndOnlyTheMainWindowShows) {
    TestDirectory folder;
    folder.addSkin(QStringLiteral("Sea"), QStringLiteral("1"), "QWidget { }");
    RecordingServices services;
    // The constructor creates the windows and start() shows the main one. Everything up to start()
    // examines a program that is built but not yet running.
    Program program(services);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Ларвента"));
    EXPECT_EQ(program.Form1->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(program.stack.main(), static_cast<Form*>(program.Form1));
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        << "no window is visible after its creation";
    QStringList created;
    for (const auto& window : program.windows()) {
        created << window->objectName();
    }
    QStringList expected;
    for (int n = 1; n <= 16; ++n) {
        expected << QStringLiteral("Form%1").arg(n);
    }
    EXPECT_EQ(created, expected);
    const std::vector<QWidget*> registered = {program.Form1,  program.Form2,  program.Form3,  program.Form4,
                                              program.Form5,  program.Form6,  program.Form7,  program.Form8,
                                              program.Form9,  program.Form10, program.Form11, program.Form12,
                                              program.Form13, program.Form14, program.Form15, program.Form16};
    // The named members and the list must be the same objects: Form1 is entry 0 and Form16 entry
    // 15.
    for (size_t i = 0; i < registered.size(); ++i) {
        EXPECT_EQ(registered[i], program.windows()[i].get()) << "Form" << i + 1;
    }
    // Top-level widgets can include others than the program's windows, so only those derived from
    // Form are counted.
    const auto forms = std::count_if(windows.begin(), windows.end(),
                                     [](QWidget* w) { return qobject_cast<Form*>(w) != nullptr; });
    EXPECT_EQ(forms, 16) << "each window exists once";
    program.start();
    EXPECT_TRUE(program.Form1->isVisible());
    EXPECT_TRUE(program.Form1->isActive());
    EXPECT_TRUE(services.errors.isEmpty());
}

TEST(StartUpTest, AHiddenWindowMakesItsControlsWhenShownOrFirstReachedAndNotBefore) {
    TestDirectory folder;
    RecordingServices services;
    Program program(services);
    program.start();
    // Counts buttons, line edits, lists and plain text edits at any depth. Zero stands for a
    // window whose controls are not built yet; other kinds of child are ignored.
    const auto controls = [](const Form* window) {
        return window->findChildren<QAbstractButton*>().size() + window->findChildren<QLineEdit*>().size() +
               window->findChildren<QListWidget*>().size() + window->findChildren<QPlainTextEdit*>().size();
    };
    EXPECT_GT(controls(program.Form1), 0) << "the main window shows at start-up";
    // Starts at 1 because entry 0 is the main window, which is already built.
    for (size_t i = 1; i < program.windows().size(); ++i) {
        EXPECT_EQ(controls(program.windows()[i].get()), 0) << "Form" << i + 1;
    }

    // Another window's handler reaches a control as it always did: the window is built first.
    program.Form8->sEdit1->setText(QStringLiteral("ИВТ-21"));
    EXPECT_GT(controls(program.Form8), 0);
    EXPECT_EQ(program.Form8->sEdit1->text(), QStringLiteral("ИВТ-21"));
    // The name lookup must find the very object the member points to, so reaching the control made
    // no second one.
    EXPECT_EQ(program.Form8->findChild<QLineEdit*>(QStringLiteral("sEdit1")), program.Form8->sEdit1.get());
    EXPECT_EQ(controls(program.Form9), 0) << "reaching one window builds no other";

    // The other way to build a window: showing it, with none of its controls reached before.
    program.Form2->show();
    EXPECT_GT(controls(program.Form2), 0);
    EXPECT_TRUE(program.Form2->sBitBtn1->isVisible());
}

} // namespace
