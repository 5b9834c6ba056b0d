#include "platform/os/TextFile.h"
#include "platform/ui/Controls.h"
#include "tests/support/EntriesThatAreNoFiles.h"
#include "tests/support/Files.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit11.h"
#include "windows/Unit3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One result file to be written. The stem is the file name without ".dat" and must be a surname, a
// blank and the rest of the name, because write() splits it at the first blank to fill two
// separate lines. The date is free text, so a test can also store something that is no date.
struct Attempt {
    QString stem;
    int points;
    QString date;
    QString group = QStringLiteral("ИВТ-21");
};

// The results window over result files written into usersfile, with teachers who can log in, and a
// desktop trash of its own in a temporary home.
class ResultsWindowTest : public ::testing::Test {
protected:
    // Three accounts of different levels. The first two get the delete buttons in the results
    // window and the third does not, which is what the test of the level panel relies on. They are
    // added before any program runs.
    void SetUp() override {
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        folder.addUser(QStringLiteral("moder"), QStringLiteral("m"), QStringLiteral("Модератор"));
        folder.addUser(QStringLiteral("method"), QStringLiteral("x"), QStringLiteral("Методист"));
    }
    // Ends the program while the temporary home and the test directory still exist, since the
    // fixture's members are destroyed only after TearDown().
    void TearDown() override { program.reset(); }

    void write(const Attempt& attempt) {
        QStringList lines;
        for (int i = 1; i <= 40; ++i) {
            lines << QStringLiteral("%1 A").arg(i);
        }
        const qsizetype blank = attempt.stem.indexOf(QLatin1Char(' '));
        // Percent and mark are derived from the points, with whole-number division: 12 points give
        // 12 * 5 / 2 = 30 percent and mark 3, 30 points give 75 percent and mark 4, and 5 points
        // give 12 percent. Expected details elsewhere use these numbers. Only the marks 3 and 4
        // occur, with the step at 30 points.
        lines << attempt.group << attempt.stem.left(blank) << attempt.stem.mid(blank + 1)
              << QString::number(attempt.points) << QString::number(attempt.points * 5 / 2)
              << QString::number(attempt.points >= 30 ? 4 : 3) << attempt.date;
        writeLines(attempt.stem + QStringLiteral(".dat"), lines);
    }
    void write(const std::vector<Attempt>& attempts) {
        for (const Attempt& attempt : attempts) {
            write(attempt);
        }
    }
    // Writes lines as they are, under the full file name including ".dat". Tests call it directly
    // for files that do not have the layout of a finished result.
    void writeLines(const QString& name, const QStringList& lines) {
        folder.writeFile(QStringLiteral("usersfile/") + name, os::encodeLines(lines));
    }
    bool inUsersfile(const QString& stem) {
        return QFile::exists(folder.file(QStringLiteral("usersfile/") + stem + QStringLiteral(".dat")));
    }
    // Looks below the temporary home, in the files directory of a desktop trash, so a deleted
    // result is found under its own name and the trash of whoever runs the tests is not touched.
    bool inTrash(const QString& stem) {
        return QFile::exists(
            home.filePath(QStringLiteral("data/Trash/files/") + stem + QStringLiteral(".dat")));
    }

    // The accessors below dereference program, so they may be used only after this call. To start
    // a second time, reset program first: make_unique builds the new one before the assignment
    // destroys the old.
    void start() { program = std::make_unique<RunningProgram>(); }
    TForm1& main() { return *(*program)->Form1; }
    TForm11& results() { return *(*program)->Form11; }
    RecordingServices& services() { return program->services; }
    void openResults() { program->trigger(main().N11); }
    // Goes through the login window itself, so the level is set the way the program sets it. The
    // delete buttons react only at the next activation of the results window, hence tests log in
    // before openResults().
    void logIn(const QString& name, const QString& password) {
        program->trigger(main().N12);
        program->type((*program)->Form3->sEdit1, name);
        program->type((*program)->Form3->sEdit2, password);
        program->click((*program)->Form3->sBitBtn2);
    }
    // The user comes back to the results window from the main window.
    void comeBack() {
        // The main window has to become active first, as activating a window that is already
        // active brings no new activation. Events are settled after each step so that the two
        // changes are not merged and the rebuilt lists are ready on return.
        main().activateWindow();
        RunningProgram::settle();
        results().activateWindow();
        RunningProgram::settle();
    }
    // Sends a real mouse click to the middle of the row, so the window's own click handling runs,
    // which setting the index from code might not do. The click goes to the viewport because item
    // views take mouse input there and visualItemRect() uses its coordinates. The row must exist,
    // or list.item(row) is null.
    void clickEntry(int row) {
        ListBox& list = *results().sListBox1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        RunningProgram::settle();
    }

    QStringList listed() { return RunningProgram::entries(results().sListBox1); }
    // The result list with each entry's date and points beside it.
    QStringList rows() {
        // Joins the three lists by index, for example "Иванов Иван|03.04.2010|12". A sort that
        // moved names without their dates and points would show up as a wrong row.
        QStringList joined;
        for (int i = 0; i < results().sListBox1->count(); ++i) {
            joined << results().sListBox1->itemText(i) + QLatin1Char('|') + results().ListBox2->itemText(i) +
                          QLatin1Char('|') + results().ListBox3->itemText(i);
        }
        return joined;
    }
    // The detail fields in a fixed order: name, group, points, percent, mark. With nothing shown
    // the result equals QStringList(5), a list of five empty strings.
    QStringList details() {
        return {results().sEdit2->text(), results().sEdit6->text(), results().sEdit3->text(),
                results().sEdit4->text(), results().sEdit5->text()};
    }
    // The table vremen as stored: id, listname, data, group, ball, procent, ocenka, fam, nam. Read
    // through the window's own connection: on a server the table is that session's own.
    QStringList vremen() {
        // SQLite rows are read by rowid, which keeps the order of insertion visible even where id
        // differs from it; the other store is read by id. NULL fields are expected as empty
        // strings, so a record holding only an id and a listname ends in a run of bars.
        Statement rows = results().ADOConnection1.prepare(
            QStringLiteral("SELECT id, listname, data, \"group\", ball, procent, "
                           "ocenka, fam, nam FROM vremen ORDER BY %1")
                .arg(suiteStore() == StoreKind::SQLite ? QStringLiteral("rowid") : QStringLiteral("id")));
        QStringList stored;
        while (rows.step()) {
            QStringList fields;
            for (int column = 0; column < 9; ++column) {
                fields << rows.text(column);
            }
            stored << fields.join(QLatin1Char('|'));
        }
        return stored;
    }

    // Members are destroyed in reverse order, so home and folder outlive program even if
    // TearDown() did not run. Keep program last.
    TemporaryHome home;
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

const QString noResults = QStringLiteral("Протестированных нету!");
const QString noRecord = QStringLiteral("Запись отсутствует!");

// While students are testing, their attempts (43 lines) are counted in the caption, not boxed, and a
// damaged file is named once for each change of it; the window opened while the attempts open and finish
// lists every finished one.
TEST_F(ResultsWindowTest, OpenAttemptsAreCountedAndADamagedFileIsNamedOncePerChange) {
    const auto stem = [](int i) { return QStringLiteral("Студентов Номер%1").arg(i); };
    QStringList open;
    for (int i = 0; i < 43; ++i) {
        open << QStringLiteral("%1 A").arg(i + 1);
    }
    for (int i = 0; i < 10; ++i) {
        writeLines(stem(i) + QStringLiteral(".dat"), open);
    }
    start();
    openResults();
    EXPECT_EQ(results().windowTitle(), QStringLiteral("Результаты — Идёт тестирование: 10"));
    EXPECT_TRUE(listed().isEmpty());
    comeBack();
    EXPECT_TRUE(services().errors.isEmpty());
    EXPECT_TRUE(services().messages.isEmpty()) << "testing goes on: no «Протестированных нету!»";
    const struct {
        int finished;
        QString caption;
    } steps[] = {{4, QStringLiteral("Результаты — Идёт тестирование: 6")},
                 {10, QStringLiteral("Результаты")}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.finished; ++i) {
            write(Attempt{stem(i), 10 + i, QStringLiteral("05.01.2027")});
        }
        comeBack();
        EXPECT_EQ(listed().size(), step.finished);
        EXPECT_EQ(results().ResultCount, step.finished);
        EXPECT_EQ(results().windowTitle(), step.caption);
    }
    writeLines(stem(3) + QStringLiteral(".dat"), open.mid(0, 20));
    for (int i = 0; i < 2; ++i) {
        comeBack();
    }
    ASSERT_EQ(services().errors.size(), 1) << "named once while the file stays as it is";
    EXPECT_TRUE(services().errors.first().contains(stem(3))) << services().errors.first().toStdString();
    EXPECT_EQ(listed().size(), 9);
    writeLines(stem(3) + QStringLiteral(".dat"), open.mid(0, 21));
    comeBack();
    EXPECT_EQ(services().errors.size(), 2) << "changed: named again";
    EXPECT_TRUE(services().messages.isEmpty());
}

// The controls as the window opens: ControlTablesTest.
TEST_F(ResultsWindowTest, CloseHidesTheWindow) {
    start();
    openResults();
    TForm11& window = results();
    EXPECT_TRUE(window.isVisible());
    program->click(window.sBitBtn2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ResultsWindowTest, ResultsListsTheFilesInDirectoryOrderAndShowsTheFirst) {
    // Written in the opposite order to the one expected in the list, so the order of creation
    // cannot pass for directory order.
    write({{QStringLiteral("Петров Олег"), 30, QStringLiteral("12.05.2010"), QStringLiteral("ИВТ-22")},
           {QStringLiteral("Иванов Иван"), 12, QStringLiteral("03.04.2010")}});
    start();
    openResults();
    EXPECT_TRUE(results().isActive());
    EXPECT_EQ(results().ResultCount, 2);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Иванов Иван|03.04.2010|12"),
                                   QStringLiteral("Петров Олег|12.05.2010|30")}));
    EXPECT_EQ(results().sListBox1->itemIndex(), 0);
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Иванов Иван"), QStringLiteral("ИВТ-21"),
                                      QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("3")}));
    // The table keeps the whole file name with ".dat" and turns the date round, 03.04.2010
    // becoming 2010-04-03, while the lists show the bare stem and the date as in the file. Ids
    // follow the listed order, starting at 1.
    EXPECT_EQ(vremen(),
              (QStringList{QStringLiteral("1|Иванов Иван.dat|2010-04-03|ИВТ-21|12|30|3|Иванов|Иван"),
                           QStringLiteral("2|Петров Олег.dat|2010-05-12|ИВТ-22|30|75|4|Петров|Олег")}));
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_TRUE(services().errors.isEmpty());

    clickEntry(1);
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Петров Олег"), QStringLiteral("ИВТ-22"),
                                      QStringLiteral("30"), QStringLiteral("75"), QStringLiteral("4")}));
}

TEST_F(ResultsWindowTest, NamesAreListedExactlyAsTheFilesAreNamedInNtfsOrder) {
    // Latin before Cyrillic, Ё before А, a dot before a letter, letter case ignored; surnames with a
    // dot and with the letters of ".dat" stay whole.
    const QStringList stems = {QStringLiteral("Datta Ян"),         QStringLiteral("Ёлкин Ян"),
                               QStringLiteral("Андреев Иван"),     QStringLiteral("Д.Артаньян Шарль"),
                               QStringLiteral("Иванов Иван"),      QStringLiteral("иванов Пётр"),
                               QStringLiteral("Иванова.dat Анна"), QStringLiteral("Стадт Tad")};
    // The files are created last to first, so that only sorting by name can produce the order in
    // stems.
    for (auto stem = stems.rbegin(); stem != stems.rend(); ++stem) {
        write(Attempt{*stem, 20, QStringLiteral("01.09.2010")});
    }
    start();
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    openResults();
    EXPECT_EQ(listed(), stems);
    for (const QString& stem : {QStringLiteral("Д.Артаньян Шарль"), QStringLiteral("Datta Ян"),
                                QStringLiteral("Иванова.dat Анна"), QStringLiteral("Стадт Tad")}) {
        // The row is looked up afresh each time because every deletion shortens the list and
        // shifts the rows below. Four of the eight files go, which leaves the ResultCount of 4
        // checked at the end.
        clickEntry(int(listed().indexOf(stem)));
        EXPECT_EQ(results().sEdit2->text(), stem);
        EXPECT_EQ(results().sEdit3->text(), QStringLiteral("20"));
        program->click(results().sBitBtn3);
        EXPECT_EQ(services().messages.last(), stem + QStringLiteral(" удален!"));
        EXPECT_FALSE(inUsersfile(stem));
        EXPECT_FALSE(listed().contains(stem));
    }
    EXPECT_EQ(results().ResultCount, 4);
}

TEST_F(ResultsWindowTest, EachActivationWritesRecordNByItsIdAndKeepsTheRecordsAbove) {
    LARVENTA_ONLY_ON_BASE_MDB("on a server each session has a scratch table of its own, empty at first");
    // Ids are inserted as 2, 9, 1 on purpose. Reading by rowid then tells a record changed in
    // place, which keeps its position, from one deleted and inserted again, which would move to
    // the end. Id 9 lies beyond the three files and must stay untouched.
    folder.execute(QStringLiteral("INSERT INTO vremen (id, listname, ball) VALUES (2, 'старый2.dat', 1), "
                                  "(9, 'старый9.dat', 9), (1, 'старый1.dat', 1)"));
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")},
           {QStringLiteral("Васильев Василий"), 30, QStringLiteral("03.09.2010")}});
    start();
    openResults();
    EXPECT_EQ(vremen(),
              (QStringList{
                  QStringLiteral("2|Борисов Борис.dat|2010-09-02|ИВТ-21|20|50|3|Борисов|Борис"),
                  QStringLiteral("9|старый9.dat|||9||||"),
                  QStringLiteral("1|Антонов Антон.dat|2010-09-01|ИВТ-21|10|25|3|Антонов|Антон"),
                  QStringLiteral("3|Васильев Василий.dat|2010-09-03|ИВТ-21|30|75|4|Васильев|Василий"),
              }))
        << "records 1 and 2 are changed in place, 3 is added, 9 is left as it was";

    // A later attempt under the same name replaces its file, and the next activation its record.
    write(
        Attempt{QStringLiteral("Борисов Борис"), 40, QStringLiteral("05.09.2010"), QStringLiteral("ИВТ-23")});
    comeBack();
    // The second file has 40 points, so 40 * 5 / 2 = 100 percent and mark 4. The record keeps id 2
    // and its first position, and the table stays at four rows, so the rewrite adds nothing.
    EXPECT_EQ(vremen().first(),
              QStringLiteral("2|Борисов Борис.dat|2010-09-05|ИВТ-23|40|100|4|Борисов|Борис"));
    EXPECT_EQ(vremen().size(), 4);
}

// One case of the ordering test. The boxes are held as pointers to members, because the table of
// cases is built before the program and its window exist; they are applied to the live window as
// results().*box. Clicks run in the listed order, and expected holds rows in the form that rows()
// returns.
struct Ordering {
    const char* name;
    std::vector<Built<QCheckBox> TForm11::*> clicks;
    QStringList expected;
};

TEST_F(ResultsWindowTest, TheOrderingsAreAscendingAndKeepEqualKeysInTheirOrder) {
    // In directory order: А (12.05.2010, 30), Б (03.04.2010, 12), В (12.05.2010, 30), Г (01.01.2011, 5).
    write({{QStringLiteral("Абаев Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Бобров Ян"), 12, QStringLiteral("03.04.2010")},
           {QStringLiteral("Волков Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Гусев Ян"), 5, QStringLiteral("01.01.2011")}});
    const QString a = QStringLiteral("Абаев Ян|12.05.2010|30");
    const QString b = QStringLiteral("Бобров Ян|03.04.2010|12");
    const QString v = QStringLiteral("Волков Ян|12.05.2010|30");
    const QString g = QStringLiteral("Гусев Ян|01.01.2011|5");
    // The window is sorted again from its current order at each click. By points gives 5, 12, 30,
    // 30, and the two entries with 30 points and the same date stay as Абаев before Волков under
    // either key. Ordering by name after by date returns to directory order, which undoes the
    // first sort.
    const Ordering cases[] = {
        {"by date", {&TForm11::sCheckBox1}, {b, a, v, g}},
        {"by points", {&TForm11::sCheckBox4}, {g, b, a, v}},
        {"by points, then by date", {&TForm11::sCheckBox4, &TForm11::sCheckBox1}, {b, a, v, g}},
        {"by date, then by points", {&TForm11::sCheckBox1, &TForm11::sCheckBox4}, {g, b, a, v}},
        {"by date, then by name", {&TForm11::sCheckBox1, &TForm11::sCheckBox2}, {a, b, v, g}},
        {"a marked box clicked again still orders",
         {&TForm11::sCheckBox4, &TForm11::sCheckBox4},
         {g, b, a, v}},
    };
    start();
    for (const Ordering& c : cases) {
        openResults();
        for (Built<QCheckBox> TForm11::*box : c.clicks) {
            program->click(results().*box);
        }
        EXPECT_EQ(rows(), c.expected) << c.name;
        // The lists were reordered but the records were not, so a click must find its record by
        // more than the row number. Section 0 of an expected row is the name and section 2 the
        // points.
        for (int i = 0; i < 4; ++i) {
            clickEntry(i);
            EXPECT_EQ(results().sEdit2->text() + QLatin1Char('|') + results().sEdit3->text(),
                      c.expected[i].section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                          c.expected[i].section(QLatin1Char('|'), 2, 2))
                << c.name << ": the details belong to the name";
        }
        // Marks survive closing and reopening, so they are cleared here for the next case.
        // setChecked() does not emit clicked(), unlike the program's own click on the box.
        for (QCheckBox* box : {results().sCheckBox1, results().sCheckBox2, results().sCheckBox4}) {
            box->setChecked(false);
        }
        program->click(results().sBitBtn2);
    }
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_TRUE(services().errors.isEmpty());
}

TEST_F(ResultsWindowTest, ChoosingABoxFirstRunsTheOrderingOfTheMarkedOne) {
    write({{QStringLiteral("Абаев Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Бобров Ян"), 12, QStringLiteral("03.04.2010")}});
    start();
    openResults();
    program->click(results().sCheckBox2);
    EXPECT_TRUE(results().sCheckBox2->isChecked());
    // The typed text serves as a probe: an activation empties the search edit, so finding it empty
    // after the next click proves that unmarking the other box ran one. The date ordering must
    // come after that, or the list would be left in directory order.
    program->type(results().sEdit1, QStringLiteral("Абаев"));
    program->click(results().sCheckBox1);
    EXPECT_TRUE(results().sCheckBox1->isChecked());
    EXPECT_FALSE(results().sCheckBox2->isChecked());
    EXPECT_TRUE(results().sEdit1->text().isEmpty()) << "clearing «По имени» ran the activation";
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Бобров Ян"), QStringLiteral("Абаев Ян")}));

    // A marked box clicked again clears its mark and still orders: the list came back in directory
    // order when the window was activated again, with the box still marked.
    comeBack();
    EXPECT_TRUE(results().sCheckBox1->isChecked());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Абаев Ян"), QStringLiteral("Бобров Ян")}));
    program->click(results().sCheckBox1);
    EXPECT_FALSE(results().sCheckBox1->isChecked());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Бобров Ян"), QStringLiteral("Абаев Ян")}));
}

TEST_F(ResultsWindowTest, SortingKeepsTheChosenEntryChosen) {
    write({{QStringLiteral("Абаев Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Бобров Ян"), 12, QStringLiteral("03.04.2010")}});
    start();
    openResults();
    // Opening chose row 0, Абаев with 30 points. Ordering by points puts Бобров with 12 in front,
    // so the choice has to move to row 1 together with the name; the check therefore compares the
    // text and not the index.
    program->click(results().sCheckBox4);
    EXPECT_EQ(results().sListBox1->itemText(results().sListBox1->itemIndex()), QStringLiteral("Абаев Ян"));
    EXPECT_EQ(results().sEdit2->text(), QStringLiteral("Абаев Ян"));
}

TEST_F(ResultsWindowTest, TheSearchFindsTheFirstRecordWhoseFileNameBeginsWithTheText) {
    write({{QStringLiteral("Иванов Пётр"), 30, QStringLiteral("12.05.2010"), QStringLiteral("ИВТ-22")},
           {QStringLiteral("Иванов Иван"), 12, QStringLiteral("03.04.2010")},
           {QStringLiteral("Петров Олег"), 20, QStringLiteral("03.04.2010")}});
    start();
    openResults();
    // Row 2 is Петров, whom none of the searches finds. That makes it visible if a search were to
    // move the selection.
    clickEntry(2);
    struct Case {
        QString text;
        QStringList shown;
        QString message;
    } cases[] = {
        {QStringLiteral("Иванов"),
         {QStringLiteral("Иванов Иван"), QStringLiteral("ИВТ-21"), QStringLiteral("12"), QStringLiteral("30"),
          QStringLiteral("3")},
         {}},
        {QStringLiteral("Иванов П"),
         {QStringLiteral("Иванов Пётр"), QStringLiteral("ИВТ-22"), QStringLiteral("30"), QStringLiteral("75"),
          QStringLiteral("4")},
         {}},
        // Letter case counts, and an empty text finds only an empty name.
        {QStringLiteral("иванов"), {}, noRecord},
        {QString(), {}, noRecord},
        {QStringLiteral("Сидоров"), {}, noRecord},
    };
    for (const Case& c : cases) {
        services().messages.clear();
        // A search without a hit must leave the fields as they were, and that is whatever the
        // previous case showed. After "Иванов П" the three failing cases thus all expect Иванов
        // Пётр to remain.
        const QStringList before = details();
        results().sEdit1->setText(c.text);
        program->click(results().sBitBtn1);
        EXPECT_EQ(details(), c.shown.isEmpty() ? before : c.shown) << c.text.toStdString();
        EXPECT_EQ(services().messages, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.text.toStdString();
        EXPECT_EQ(results().sListBox1->itemIndex(), 2) << "the search leaves the selection";
    }
}

TEST_F(ResultsWindowTest, TheSearchStillFindsARecordAboveResultCountAfterItsFileWasDeleted) {
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")},
           {QStringLiteral("Васильев Василий"), 30, QStringLiteral("03.09.2010"), QStringLiteral("ФИЗ-1")}});
    start();
    logIn(QStringLiteral("moder"), QStringLiteral("m"));
    openResults();
    clickEntry(2);
    program->click(results().sBitBtn3);
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Васильев Василий удален!")});
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Борисов Борис")}));
    EXPECT_EQ(results().ResultCount, 2);
    // Deleting the file takes the entry out of the list and lowers ResultCount to 2, but record 3
    // stays in the table. The search reads the table beyond ResultCount, so "В" still brings up
    // the deleted attempt.
    EXPECT_EQ(vremen().size(), 3);
    results().sEdit1->setText(QStringLiteral("В"));
    program->click(results().sBitBtn1);
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Васильев Василий"), QStringLiteral("ФИЗ-1"),
                                      QStringLiteral("30"), QStringLiteral("75"), QStringLiteral("4")}));
}

TEST_F(ResultsWindowTest, DeletingMovesTheFileToTheTrashWithTheMessagesInOrder) {
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")},
           {QStringLiteral("Васильев Василий"), 30, QStringLiteral("03.09.2010")}});
    start();
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    openResults();
    clickEntry(1);
    program->click(results().sBitBtn3);
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Борисов Борис удален!")});
    EXPECT_FALSE(inUsersfile(QStringLiteral("Борисов Борис")));
    EXPECT_TRUE(inTrash(QStringLiteral("Борисов Борис"))) << "the teacher can take it back";
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Васильев Василий")}));
    // After a deletion nothing is chosen and the fields are empty. The delete button acts on the
    // entry shown, so a second press in a row does not take the next file.
    EXPECT_EQ(details(), QStringList(5)) << "the activation ran again";
    services().messages.clear();
    program->click(results().sBitBtn3);
    EXPECT_TRUE(services().messages.isEmpty()) << "nothing shown, nothing deleted";
    EXPECT_EQ(results().ResultCount, 2);

    services().messages.clear();
    // This file is added without coming back to the window, so the list still has two entries.
    // Deleting all nevertheless reports 3 and moves the new file as well. The message that there
    // are no results comes first, ahead of the count.
    write(Attempt{QStringLiteral("Григорьев Гриша"), 5, QStringLiteral("04.09.2010")});
    program->click(results().sBitBtn4);
    EXPECT_EQ(services().messages, (QStringList{noResults, QStringLiteral("Удалено 3 результатов")}));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(results().ResultCount, 0);
    for (const QString& stem : {QStringLiteral("Антонов Антон"), QStringLiteral("Васильев Василий"),
                                QStringLiteral("Григорьев Гриша")}) {
        EXPECT_FALSE(inUsersfile(stem));
        EXPECT_TRUE(inTrash(stem)) << stem.toStdString();
    }
    EXPECT_EQ(vremen().size(), 3) << "the table keeps its records";

    services().messages.clear();
    program->click(results().sBitBtn3);
    program->click(results().sBitBtn4);
    EXPECT_TRUE(services().messages.isEmpty()) << "with nothing listed the delete buttons do nothing";
}

TEST_F(ResultsWindowTest, TheDeleteButtonsFollowTheLevelPanelAtEachActivation) {
    write(Attempt{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")});
    // A null name stands for opening the window with nobody logged in. The accounts follow one
    // another in the same program, each logged out before the next, so a level left over from the
    // previous one would be noticed.
    struct Case {
        const char* name;
        const char* password;
        bool shown;
    } cases[] = {
        {nullptr, nullptr, false},
        {"admin", "secret", true},
        {"moder", "m", true},
        {"method", "x", false},
    };
    start();
    for (const Case& c : cases) {
        if (c.name) {
            logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        }
        openResults();
        EXPECT_EQ(results().sBitBtn3->isVisible(), c.shown) << (c.name ? c.name : "nobody");
        EXPECT_EQ(results().sBitBtn4->isVisible(), c.shown) << (c.name ? c.name : "nobody");
        if (c.name) {
            program->trigger(main().N13);
            EXPECT_EQ(results().sBitBtn3->isVisible(), c.shown)
                << "logging out changes nothing until the next "
                   "activation";
            // Only now does the window read the level again. For the account without delete rights
            // the buttons were hidden before, and they have to stay hidden.
            comeBack();
            EXPECT_FALSE(results().sBitBtn3->isVisible());
            EXPECT_FALSE(results().sBitBtn4->isVisible());
        }
        program->click(results().sBitBtn2);
    }
}

TEST_F(ResultsWindowTest, EnterInTheSearchEditSearchesAndDeletesNothing) {
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")}});
    start();
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    openResults();
    ASSERT_TRUE(results().sBitBtn3->isVisible());
    program->type(results().sEdit1, QStringLiteral("Бор"));
    program->pressKey(results().sEdit1, Qt::Key_Return);
    EXPECT_EQ(results().sEdit2->text(), QStringLiteral("Борисов Борис"));
    // Key_Enter is the key on the numeric keypad, which Qt reports separately from Key_Return.
    // Both have to search and neither may reach the delete button, which is visible here and
    // therefore could be pressed.
    program->pressKey(results().sEdit1, Qt::Key_Enter);
    EXPECT_TRUE(inUsersfile(QStringLiteral("Антонов Антон")));
    EXPECT_TRUE(inUsersfile(QStringLiteral("Борисов Борис")));
    EXPECT_TRUE(services().messages.isEmpty());

    // Elsewhere in the window Enter presses «Удалить».
    results().sListBox1->setFocus();
    program->pressKey(results().sListBox1, Qt::Key_Return);
    // The entry deleted is Борисов, whom the search put into the fields, although the selection
    // was left on Антонов, the first row. Deletion goes by the shown name, not by the selected
    // row.
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Борисов Борис удален!")});
    EXPECT_FALSE(inUsersfile(QStringLiteral("Борисов Борис")));
}

TEST_F(ResultsWindowTest, FilesThatCannotBeListedAreNamedInOneErrorBoxAndTheOthersListed) {
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 0, QStringLiteral("не дата")},
           {QStringLiteral("Григорьев Гриша"), 30, QStringLiteral("03.09.2010")}});
    QStringList open;
    for (int i = 0; i < 43; ++i) {
        open << QString();
    }
    writeLines(QStringLiteral("Васильев Василий.dat"), open);
    start();
    openResults();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Григорьев Гриша")}));
    EXPECT_EQ(results().ResultCount, 2);
    EXPECT_EQ(RunningProgram::entries(results().ListBox2).size(), 2);
    EXPECT_EQ(RunningProgram::entries(results().ListBox3).size(), 2);
    ASSERT_EQ(services().errors.size(), 1);
    const QString& error = services().errors.first();
    EXPECT_TRUE(error.contains(QStringLiteral("«Борисов Борис.dat»: в строке 47 не дата: «не дата»")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Васильев"))) << "an open attempt is no error";
    EXPECT_EQ(results().windowTitle(), QStringLiteral("Результаты — Идёт тестирование: 1"));
    EXPECT_FALSE(error.contains(QStringLiteral("Антонов")));
    const QStringList stored = vremen();
    ASSERT_EQ(stored.size(), 2) << "no half-written record";
    EXPECT_TRUE(stored[1].startsWith(QStringLiteral("2|Григорьев Гриша.dat|")));
    EXPECT_TRUE(services().messages.isEmpty());
    program->click(results().sCheckBox1);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Григорьев Гриша")}));
}

// What stands in usersfile under a result file's name but is no result file is named in the same box:
// a folder, a pipe (never opened), links to no file, a name that is not UTF-8, a byte without a
// character in Windows-1251; and «Удалить все» leaves them where they are.
TEST_F(ResultsWindowTest, EntriesThatAreNoResultFilesAreNamedInTheErrorBoxAndKept) {
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")}});
    QByteArray undefinedByte = fileContents(folder.file(QStringLiteral("usersfile/Борисов Борис.dat")));
    undefinedByte.insert(undefinedByte.indexOf("\r\n") + 2, '\x98');
    folder.writeFile(QStringLiteral("usersfile/Борисов Второй.dat"), undefinedByte);
    const EntriesThatAreNoFiles entries(folder.file(QStringLiteral("usersfile")));
    start();
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    openResults();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Антонов Антон"), QStringLiteral("Борисов Борис")}));
    ASSERT_EQ(services().errors.size(), 1);
    QStringList named = entries.named();
    named.insert(1, QStringLiteral("«Борисов Второй.dat»: в строке 2 байт 0x98, которому в кодировке "
                                   "Windows-1251 нет знака"));
    EXPECT_EQ(services().errors.first(),
              QStringLiteral("Эти файлы из папки usersfile не попали в список результатов:\n") +
                  named.join(QLatin1Char('\n')));
    program->click(results().sBitBtn4);
    EXPECT_EQ(services().messages.last(), QStringLiteral("Удалено 3 результатов"));
    for (const QString& name : entries.names().mid(1)) {
        EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("usersfile/") + name)).isSymLink() ||
                    QFileInfo::exists(folder.file(QStringLiteral("usersfile/") + name)))
            << name.toStdString();
    }
    EXPECT_FALSE(entries.pipeOpened());
}

TEST_F(ResultsWindowTest, WithoutResultFilesTheWindowSaysSoAndItsButtonsDoNothing) {
    // An empty directory and a missing one must look the same to the user. The program is ended
    // before its directory is removed, and the new program brings its own services, so the
    // messages start from nothing in the second round.
    for (bool withDirectory : {true, false}) {
        if (!withDirectory) {
            program.reset();
            QDir(folder.file(QStringLiteral("usersfile"))).removeRecursively();
        }
        start();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        openResults();
        EXPECT_EQ(services().messages, QStringList{noResults}) << withDirectory;
        EXPECT_EQ(results().ResultCount, 0);
        EXPECT_TRUE(details() == QStringList(5));
        // The casts bring check boxes and buttons to one pointer type, which the initializer list
        // needs. The admin login above makes the delete buttons visible, so they can be clicked at
        // all.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(results().sCheckBox1),
                                        static_cast<QAbstractButton*>(results().sCheckBox4),
                                        static_cast<QAbstractButton*>(results().sBitBtn3),
                                        static_cast<QAbstractButton*>(results().sBitBtn4)}) {
            program->click(button);
        }
        EXPECT_EQ(services().messages, QStringList{noResults}) << withDirectory;
        program->click(results().sCheckBox2);
        EXPECT_EQ(services().messages, (QStringList{noResults, noResults}))
            << "«По имени» runs the activation";
        EXPECT_TRUE(services().errors.isEmpty());
    }
}

TEST_F(ResultsWindowTest, AFailedWriteLeavesTheTableAsItWasAndTheListsEmpty) {
    LARVENTA_ONLY_ON_BASE_MDB("on a server each session has a scratch table of its own, empty at first");
    write({{QStringLiteral("Антонов Антон"), 10, QStringLiteral("01.09.2010")},
           {QStringLiteral("Борисов Борис"), 20, QStringLiteral("02.09.2010")},
           {QStringLiteral("Васильев Василий"), 30, QStringLiteral("03.09.2010")}});
    folder.execute(QStringLiteral("INSERT INTO vremen (id, listname) VALUES (1, 'старый.dat')"));
    // Only the insertion of id 3 is refused, so records 1 and 2 would be acceptable by themselves.
    // The old record 1 surviving alone shows that an activation writes all of its records or none.
    folder.refuseWrites(QStringLiteral("BEFORE INSERT"), QStringLiteral("vremen"),
                        QStringLiteral("database or disk is full"), QStringLiteral("NEW.id = 3"));
    start();
    openResults();
    EXPECT_EQ(services().errors.size(), 1);
    EXPECT_EQ(vremen(), QStringList{QStringLiteral("1|старый.dat|||||||")}) << "record 1 was not changed";
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(results().ResultCount, 0);
    EXPECT_TRUE(RunningProgram::entries(results().ListBox2).isEmpty());
    // A null override cursor means that none is left set, so the error path restored the cursor
    // too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

TEST_F(ResultsWindowTest, ComingBackRebuildsTheListAndKeepsTheMarks) {
    write({{QStringLiteral("Абаев Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Бобров Ян"), 12, QStringLiteral("03.04.2010")}});
    start();
    openResults();
    program->click(results().sCheckBox4);
    program->type(results().sEdit1, QStringLiteral("Аб"));
    // The new file sorts last in the directory but has the fewest points, 1. Its place at the end
    // shows that coming back lists in directory order even though the ordering by points is still
    // marked.
    write(Attempt{QStringLiteral("Вавилов Ян"), 1, QStringLiteral("01.01.2011")});
    comeBack();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Абаев Ян"), QStringLiteral("Бобров Ян"),
                                     QStringLiteral("Вавилов Ян")}));
    // Coming back chooses nothing, whereas the first opening chooses row 0.
    EXPECT_EQ(results().sListBox1->itemIndex(), -1);
    EXPECT_EQ(details(), QStringList(5));
    EXPECT_TRUE(results().sEdit1->text().isEmpty());
    EXPECT_TRUE(results().sCheckBox4->isChecked());
}

// Coming back over files that did not change shows what a first opening shows, nothing chosen.
TEST_F(ResultsWindowTest, ComingBackOverUnchangedFilesListsThemAgainWithNothingChosen) {
    write({{QStringLiteral("Абаев Ян"), 30, QStringLiteral("12.05.2010")},
           {QStringLiteral("Бобров Ян"), 12, QStringLiteral("03.04.2010")},
           {QStringLiteral("Волков Ян"), 20, QStringLiteral("01.01.2011")}});
    start();
    openResults();
    const QStringList firstRows = rows();
    const QStringList firstTable = vremen();
    clickEntry(2);
    ASSERT_EQ(results().sListBox1->itemIndex(), 2);
    comeBack();
    EXPECT_EQ(rows(), firstRows);
    // With the same files, each record is rewritten under its old id, so neither the number of
    // rows nor their order changes.
    EXPECT_EQ(vremen(), firstTable);
    EXPECT_EQ(results().sListBox1->itemIndex(), -1);
    EXPECT_EQ(details(), QStringList(5));
    // The rebuilt list must still lead to the right record: a click on row 1 shows Бобров with 12
    // points, 30 percent and mark 3.
    clickEntry(1);
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Бобров Ян"), QStringLiteral("ИВТ-21"),
                                      QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("3")}));
    EXPECT_TRUE(services().errors.isEmpty());
}

} // namespace
