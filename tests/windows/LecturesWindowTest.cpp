/*
 * Drives the lectures window through its widgets and checks that the lection table, the entries in
 * the list and the page files in lection/ still agree afterwards. A test seeds a temporary
 * directory and starts the program on it through open(), then types, clicks and reads the outcome
 * back through the fixture. Calls to the word processor, messages and page moves are recorded and
 * not carried out, so where a new page is needed the test writes it itself. The rule that recurs
 * is that the entry at position k opens lection/k.mht, counted from zero, after additions,
 * deletions and failures alike.
 */
#include "data/Sql.h"
#include "platform/ui/Controls.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit7.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString introduction = QStringLiteral("Введение");
const QString algorithms = QStringLiteral("Алгоритмы");
const QString networks = QStringLiteral("Сети");
const QString logic = QStringLiteral("Логика");
// A title's position here is also its page number: networks is entry 2 and belongs to
// lection/2.mht. The expected lists and page moves below rest on this order.
const QStringList four = {introduction, algorithms, networks, logic};

// The page a lecture was written with: it names the lecture, so that whoever opens it can tell whose it is.
QByteArray pageOf(const QString& title) {
    return "MIME-Version: 1.0\r\n\r\n" + title.toUtf8();
}

// A list as one text, its size and then one entry a line, so that a failure prints it readably.
std::string lines(const QStringList& list) {
    // The size tells an empty list from a list of one empty string, which join to the same text:
    // they give "0:" and "1:". The window shows the second for an empty table, so the difference
    // matters. append() runs after arg(), so a percent sign in a title is left alone.
    return QStringLiteral("%1:\n").arg(list.size()).append(list.join(QLatin1Char('\n'))).toStdString();
}

// Latin-1 is enough for the ASCII page moves in the deletion table; a Cyrillic literal passed
// through here would come out garbled.
QStringList texts(const std::vector<const char*>& latin) {
    QStringList list;
    for (const char* text : latin) {
        list << QString::fromLatin1(text);
    }
    return list;
}

QString pageName(int position) {
    return QStringLiteral("lection/%1.mht").arg(position);
}

// There is no SetUp: a test calls open() before the other helpers, because program is null until
// then and lectures() and services() dereference it. Only folder exists from the start.
class LecturesWindowTest : public ::testing::Test {
protected:
    // The lectures with a page each, the program started and the lectures window open.
    void open(const QStringList& titles) {
        // Rows and pages are in place before the program starts, so it finds them when it loads.
        // Four titles give 0.mht to 3.mht; an empty list writes no page.
        folder->addLectures(titles);
        for (int k = 0; k < titles.size(); ++k) {
            folder->writeFile(pageName(k), pageOf(titles[k]));
        }
        // The new program is built before the assignment drops an old one, so a second open() in
        // one test needs startAfresh() first, or two programs would exist at once. N3Click is then
        // called directly, with no login, although the menu item N3 is hidden until a teacher logs
        // in.
        program = std::make_unique<RunningProgram>();
        (*program)->Form1->N3Click();
        RunningProgram::settle();
    }
    TForm5& lectures() { return *(*program)->Form5; }
    RecordingServices& services() { return program->services; }

    QStringList listed() { return RunningProgram::entries(lectures().ListBox1); }
    // What the page editor's windows were told to follow, one "from -> to" a line, relative to the
    // working directory; "gone" for a page deleted with its lecture.
    QStringList followed() {
        const QDir working(folder->path());
        QStringList told;
        // The moves stay in the order they were recorded, so comparing the list checks the
        // sequence as well as the moves themselves.
        for (const os::FileMove& move : services().movedFiles) {
            told << working.relativeFilePath(move.from) + QStringLiteral(" -> ") +
                        (move.to.isEmpty() ? QStringLiteral("gone") : working.relativeFilePath(move.to));
        }
        return told;
    }
    // Queries the table itself and not the window, so a list that shows something the table does
    // not hold is caught. Rows come in id order, the order in which pages are numbered. An empty
    // table gives an empty list here, while listed() gives one empty entry.
    QStringList stored() {
        QStringList titles;
        Statement select =
            folder->database().prepare(QStringLiteral("SELECT lection FROM lection ORDER BY id"));
        while (select.step()) {
            titles << select.text(0);
        }
        return titles;
    }
    // Clears first because selecting an entry leaves its title in the memo, and the typed text
    // would be added to it.
    void setTitle(const QString& title) {
        lectures().sMemo1->clear();
        RunningProgram::typeText(lectures().sMemo1, title);
    }
    void clickEntry(ListBox* list, int position) {
        // Item rectangles are in viewport coordinates and the viewport is the widget that takes
        // the mouse, so the click is sent there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(position)).center());
        RunningProgram::settle();
    }
    // As the window system delivers it: a click, then a second press that is also a double click.
    void doubleClickEntry(ListBox& list, int position) {
        // The point is taken once, before the first click, so both presses land on the same spot
        // whatever the first one does to the list.
        const QPoint at = list.visualItemRect(list.item(position)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
        RunningProgram::settle();
    }
    QString counter() { return lectures().Label1->text(); }

    // Back in the main window, every entry opens the page that was written for its lecture.
    void expectEveryEntryOpensItsOwnPage(const QStringList& titles, const char* what) {
        // ASSERT_* leaves only this function: when the two lists differ, the clicks are skipped
        // but the calling test goes on with its next statement.
        TForm1& main = *(*program)->Form1;
        main.show();
        ASSERT_EQ(lines(RunningProgram::entries(main.ListBox1)), lines(titles)) << what;
        for (int k = 0; k < titles.size(); ++k) {
            // Emptied for each entry, so that a size of 1 and front() speak of this click and not
            // of the one before.
            services().navigations.clear();
            clickEntry(main.ListBox1, k);
            ASSERT_EQ(services().navigations.size(), 1u) << what;
            const QString path = services().navigations.front().path;
            EXPECT_EQ(path, folder->file(pageName(k))) << what;
            QFile page(path);
            EXPECT_TRUE(page.open(QIODevice::ReadOnly))
                << what << ": no page for " << titles[k].toStdString();
            // The right path is not enough, since a deletion renumbers the pages. With "Алгоритмы"
            // deleted from the four, entry 1 is "Сети", and 1.mht must now hold the text that was
            // written as 2.mht.
            EXPECT_EQ(page.readAll(), pageOf(titles[k])) << what << ": entry " << k;
        }
    }

    // A fresh working directory, for the next case of a table.
    void startAfresh() {
        // The program goes first, while its directory still exists, and the new directory is made
        // last. program stays null afterwards, so open() has to follow.
        program.reset();
        folder.reset();
        folder = std::make_unique<TestDirectory>();
    }

    // Declared before program and therefore destroyed after it, so the running program does not
    // outlive its directory.
    std::unique_ptr<TestDirectory> folder = std::make_unique<TestDirectory>();
    std::unique_ptr<RunningProgram> program;
};

// The controls and their tab order: ControlTablesTest.
TEST_F(LecturesWindowTest, EnterInTheListChangesAndInTheMemoStartsANewLine) {
    open(four);
    TForm5& window = lectures();
    EXPECT_TRUE(window.isActive());
    EXPECT_FALSE(window.sMemo1->accessibleName().isEmpty());
    // Enter in the list presses "Изменить", the default button; in the memo it starts a new line.
    window.ListBox1->setFocus();
    QTest::keyClick(window.ListBox1, Qt::Key_Return);
    // The counter shows whether the button was pressed: it goes from 0 to 1 here and must still be
    // 1 after Enter in the memo.
    EXPECT_EQ(counter(), QStringLiteral("1"));
    setTitle(QStringLiteral("Две"));
    QTest::keyClick(window.sMemo1, Qt::Key_Return);
    RunningProgram::typeText(window.sMemo1, QStringLiteral("строки"));
    EXPECT_EQ(window.sMemo1->toPlainText(), QStringLiteral("Две\nстроки"));
    EXPECT_EQ(counter(), QStringLiteral("1"));
}

TEST_F(LecturesWindowTest, EachActivationListsTheTitlesInOrderAndLeavesTheCursorOnTheLast) {
    struct Case {
        QStringList titles;
        QStringList listed;
        qint32 total;
    } cases[] = {
        {four, four, 4},
        {{QStringLiteral("Две\nстроки")}, {QStringLiteral("Две\nстроки")}, 1},
        // An empty table counts one and lists one empty entry.
        {{}, {QString()}, 1},
    };
    for (const Case& c : cases) {
        startAfresh();
        open(c.titles);
        EXPECT_EQ(lines(listed()), lines(c.listed));
        EXPECT_EQ(lectures().LectionTotal, c.total);
        // The list has no selection although the table's cursor stands on the last record. The two
        // are separate, and retitling with nothing selected depends on the cursor.
        EXPECT_EQ(lectures().ListBox1->itemIndex(), -1);
        // value() returns an empty string for the index -1 that an empty list yields here, where
        // operator[] would read out of range.
        EXPECT_EQ(lectures().ADOTable1.fieldText(QStringLiteral("lection")),
                  c.titles.value(c.titles.size() - 1));
    }
}

TEST_F(LecturesWindowTest, SelectingAnEntryCopiesItsTitleIntoTheMemoAndLeavesTheCursor) {
    open(four);
    clickEntry(lectures().ListBox1, 1);
    EXPECT_EQ(lectures().sMemo1->toPlainText(), algorithms);
    // Entry 1 is selected while the current record is still the last one, so code that reads the
    // current record does not get the selected lecture. Selecting is not a change either: the
    // counter stays at 0.
    EXPECT_EQ(lectures().ADOTable1.fieldText(QStringLiteral("lection")), logic);
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

TEST_F(LecturesWindowTest, AddingWithFourListedSavesPageFourAndListsTheTitleFifth) {
    open(four);
    const QString title = QStringLiteral("Сети ЭВМ");
    setTitle(title);
    program->click(lectures().sBitBtn1);
    // The whole sequence is compared, order included. Pages 0 to 3 are taken, so the fifth lecture
    // is saved as 4.mht, and the folder has to be set before SaveAs, which is given a bare file
    // name.
    EXPECT_EQ(
        lines(services().wordCalls),
        lines((QStringList{
            QStringLiteral("W1 Word.Application"), QStringLiteral("W2 Visible true"),
            QStringLiteral("W3 Documents"), QStringLiteral("W4 add"), QStringLiteral("W5 Selection"),
            QStringLiteral("W6 TypeText ") + title,
            QStringLiteral("W7 ChangeFileOpenDirectory ") + folder->file(QStringLiteral("lection/")),
            QStringLiteral("W8 ActiveDocument"), QStringLiteral("W9 SaveAs 4.mht"),
            QStringLiteral("W10 ActiveWindow.ActivePane.View.Zoom"), QStringLiteral("W11 Percentage 75")})));
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_TRUE(services().errors.isEmpty());
    EXPECT_EQ(lines(listed()), lines(four + QStringList{title}));
    EXPECT_EQ(lines(stored()), lines(four + QStringList{title}));
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_EQ(lectures().sMemo1->toPlainText(), title);
    // The word processor would have written the page; the viewer opens it for the fifth entry.
    folder->writeFile(pageName(4), pageOf(title));
    expectEveryEntryOpensItsOwnPage(four + QStringList{title}, "after the addition");
}

TEST_F(LecturesWindowTest, AnAdditionIsRefusedOrCountedAsThePartsSay) {
    // One character more than the 255 that the expected message names as the limit.
    const QString tooLong(256, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString title;
        bool wordInstalled;
        QStringList messages;
        // False for each refusal: the title and the word processor are checked before any call to
        // the latter, so a refused addition starts no page.
        bool wordStarted;
        QStringList listed;
        // Refusals differ here: a title that already exists raises the counter to 1 although
        // nothing is added, while an empty memo, a missing word processor and a title that is too
        // long leave it at 0.
        const char* counter;
    } cases[] = {
        {"an empty memo", QString(), true, {QStringLiteral("Имя лекции пропущено!")}, false, four, "0"},
        {"a title a lecture has",
         networks,
         true,
         {QStringLiteral("Такая запись уже существует!")},
         false,
         four,
         "1"},
        {"a title that differs in letter case",
         QStringLiteral("СЕТИ"),
         true,
         {},
         true,
         four + QStringList{QStringLiteral("СЕТИ")},
         "1"},
        {"no word processor",
         QStringLiteral("Новая"),
         false,
         {QStringLiteral("Не установлен Microsoft Word")},
         false,
         four,
         "0"},
        {"a title longer than the table holds",
         tooLong,
         true,
         {QStringLiteral("Имя лекции длиннее 255 знаков: в нём 256.")},
         false,
         four,
         "0"},
    };
    for (const Case& c : cases) {
        startAfresh();
        open(four);
        services().wordInstalled = c.wordInstalled;
        lectures().sMemo1->setPlainText(c.title);
        program->click(lectures().sBitBtn1);
        EXPECT_EQ(lines(services().messages), lines(c.messages)) << c.what;
        EXPECT_EQ(!services().wordCalls.isEmpty(), c.wordStarted) << c.what;
        EXPECT_EQ(lines(listed()), lines(c.listed)) << c.what;
        // List and table share one expectation, so a refused title may appear in neither and an
        // accepted one must appear in both.
        EXPECT_EQ(lines(stored()), lines(c.listed)) << c.what;
        EXPECT_EQ(counter(), QString::fromUtf8(c.counter)) << c.what;
        EXPECT_TRUE(services().errors.isEmpty()) << c.what;
    }
}

TEST_F(LecturesWindowTest, TheFirstLectureOfAnEmptyTableGetsPageZero) {
    open({});
    EXPECT_EQ(lines(listed()), lines(QStringList{QString()}));
    setTitle(introduction);
    program->click(lectures().sBitBtn1);
    // The single empty entry is not taken for a lecture. LectionTotal is 1 for an empty table as
    // well as for one lecture, so a page number taken from it alone would be 1 and not 0.
    EXPECT_TRUE(services().wordCalls.contains(QStringLiteral("W9 SaveAs 0.mht")))
        << services().wordCalls.join(u'\n').toStdString();
    // The new title replaces the empty entry; a list that merely grew would have two.
    EXPECT_EQ(lines(listed()), lines(QStringList{introduction}));
    EXPECT_EQ(lines(followed()), lines({})) << "no page moved";
    folder->writeFile(pageName(0), pageOf(introduction));
    expectEveryEntryOpensItsOwnPage({introduction}, "the first lecture");
}

TEST_F(LecturesWindowTest, AFileAlreadyUnderTheNewPageNumberIsKeptAside) {
    open({introduction, algorithms});
    // Pages 0 and 1 belong to the two lectures, so the next addition takes number 2, where this
    // file already lies.
    folder->writeFile(pageName(2), "a page of no lecture");
    setTitle(networks);
    program->click(lectures().sBitBtn1);
    EXPECT_TRUE(services().wordCalls.contains(QStringLiteral("W9 SaveAs 2.mht")));
    // The number is free because the old file was renamed and the recorded SaveAs writes nothing
    // to disk.
    EXPECT_FALSE(QFile::exists(folder->file(pageName(2)))) << "the page is saved under a free number";
    EXPECT_EQ(folder->readFile(QStringLiteral("lection/2.old.mht")), QByteArray("a page of no lecture"));
    EXPECT_EQ(lines(followed()), lines({QStringLiteral("lection/2.mht -> lection/2.old.mht")}))
        << "an editor that holds the page keeps it under its new name";
    EXPECT_EQ(lines(listed()), lines((QStringList{introduction, algorithms, networks})));
}

TEST_F(LecturesWindowTest, ARecordTheTableRefusesIsNotWrittenLaterEither) {
    open({introduction});
    // The refusal comes from the table itself, once the window's own checks have passed. It covers
    // inserts only.
    folder->refuseWrites(QStringLiteral("BEFORE INSERT"), QStringLiteral("lection"),
                         QStringLiteral("no more lectures"));
    setTitle(algorithms);
    program->click(lectures().sBitBtn1);
    ASSERT_EQ(services().errors.size(), 1);
    // The last word processor call is present although the row was refused: the page is finished
    // before the record is posted.
    EXPECT_TRUE(services().wordCalls.contains(QStringLiteral("W11 Percentage 75"))) << "the page came first";
    EXPECT_EQ(counter(), QStringLiteral("0"));
    folder->stopRefusing();
    // The refused record is dropped, not posted at the cursor's next move.
    expectEveryEntryOpensItsOwnPage({introduction}, "after the refusal");
    // The memo still holds "Алгоритмы" and nothing is selected, so this retitles the current
    // record, the only one. One row must remain; an insert that was still pending would show up as
    // a second.
    program->click(lectures().sBitBtn3);
    EXPECT_EQ(lines(stored()), lines(QStringList{algorithms}))
        << "«Изменить» retitles the last lecture, as with no refusal";
}

TEST_F(LecturesWindowTest, DoubleClickingTheThirdEntryOpensPageTwoAtThreeQuarters) {
    open(four);
    ListBox& list = *lectures().ListBox1;
    doubleClickEntry(list, 2);
    // The W numbers name the kind of call and not its place: W12 comes before W10 and W11 here.
    // Position 2 is the third entry and opens 2.mht.
    EXPECT_EQ(lines(services().wordCalls),
              lines((QStringList{QStringLiteral("W1 Word.Application"), QStringLiteral("W2 Visible true"),
                                 QStringLiteral("W3 Documents"),
                                 QStringLiteral("W12 Open ") + folder->file(pageName(2)),
                                 QStringLiteral("W10 ActiveWindow.ActivePane.View.Zoom"),
                                 QStringLiteral("W11 Percentage 75")})));
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_EQ(lines(listed()), lines(four));

    // Emptied so that the check below sees the second double click alone. The messages are not
    // emptied: finding exactly one also shows that the first double click gave none.
    services().wordCalls.clear();
    services().wordInstalled = false;
    doubleClickEntry(list, 2);
    EXPECT_EQ(lines(services().messages), lines(QStringList{QStringLiteral("Не установлен Microsoft Word")}));
    EXPECT_TRUE(services().wordCalls.isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

TEST_F(LecturesWindowTest, RetitlingChangesTheFoundTheSelectedOrTheCurrentLecture) {
    const QString renamed = QStringLiteral("Логические основы");
    struct Case {
        const char* what;
        QString title;
        // -1 leaves the list without a selection, and an empty searchedFor below leaves the cursor
        // where open() put it, on the last lecture.
        int selected;
        QString searchedFor;
        QStringList after;
    } cases[] = {
        // A title that a lecture has wins over the selection: that lecture keeps it.
        {"a title a lecture has", networks, 0, {}, four},
        {"the selected one", renamed, 1, {}, {introduction, renamed, networks, logic}},
        {"the current one: the last after the refill",
         renamed,
         -1,
         {},
         {introduction, algorithms, networks, renamed}},
        {"the current one: the one a search found",
         renamed,
         -1,
         introduction,
         {renamed, algorithms, networks, logic}},
    };
    for (const Case& c : cases) {
        startAfresh();
        open(four);
        if (c.selected >= 0) {
            clickEntry(lectures().ListBox1, c.selected);
        }
        if (!c.searchedFor.isEmpty()) {
            // Moves the table's cursor and leaves the list without a selection, so the current
            // record is the only thing that tells which lecture to retitle.
            lectures().ADOTable1.locate(QStringLiteral("lection"), c.searchedFor);
        }
        // Set after the click, because selecting an entry overwrites the memo with that entry's
        // title.
        lectures().sMemo1->setPlainText(c.title);
        program->click(lectures().sBitBtn3);
        EXPECT_EQ(lines(listed()), lines(c.after)) << c.what;
        EXPECT_EQ(lines(stored()), lines(c.after)) << c.what;
        EXPECT_EQ(counter(), QStringLiteral("1")) << c.what;
        EXPECT_TRUE(services().messages.isEmpty()) << c.what;
        // The pages keep their numbers and their text; each lecture still opens its own.
        for (int k = 0; k < four.size(); ++k) {
            EXPECT_EQ(folder->readFile(pageName(k)), pageOf(four[k])) << c.what;
        }
    }
}

TEST_F(LecturesWindowTest, DeletingALectureKeepsEveryOtherOnItsOwnPage) {
    struct Case {
        const char* what;
        QStringList before;
        QString deleted;
        QStringList after;
        // What the page editor's windows follow: the deleted page first, then each later one down.
        std::vector<const char*> followed;
    } cases[] = {
        {"in the middle",
         four,
         algorithms,
         {introduction, networks, logic},
         {"lection/1.mht -> gone", "lection/2.mht -> lection/1.mht", "lection/3.mht -> lection/2.mht"}},
        {"at the end", four, logic, {introduction, algorithms, networks}, {"lection/3.mht -> gone"}},
        {"the first",
         four,
         introduction,
         {algorithms, networks, logic},
         {"lection/0.mht -> gone", "lection/1.mht -> lection/0.mht", "lection/2.mht -> lection/1.mht",
          "lection/3.mht -> lection/2.mht"}},
    };
    for (const Case& c : cases) {
        startAfresh();
        open(c.before);
        // The title in the memo alone decides what is deleted; no entry is selected in these
        // cases.
        setTitle(c.deleted);
        program->click(lectures().sBitBtn2);
        EXPECT_TRUE(services().messages.isEmpty()) << c.what;
        EXPECT_TRUE(services().errors.isEmpty()) << c.what;
        EXPECT_EQ(lines(listed()), lines(c.after)) << c.what;
        EXPECT_EQ(lines(stored()), lines(c.after)) << c.what;
        // The order matters: each page moves into the number just vacated. With page 1 gone, 2
        // becomes 1 and then 3 becomes 2; starting with 3 would meet a page 2 that is still in
        // use.
        EXPECT_EQ(lines(followed()), lines(texts(c.followed))) << c.what;
        EXPECT_EQ(counter(), QStringLiteral("1")) << c.what;
        EXPECT_EQ(lectures().sMemo1->toPlainText(), c.deleted) << "the memo keeps the deleted title";
        // after.size() is the number that was freed: with three lectures left, 3.mht must not
        // linger as a second copy of the last page.
        EXPECT_FALSE(QFile::exists(folder->file(pageName(c.after.size())))) << c.what;
        EXPECT_EQ(QDir(folder->file(QStringLiteral("lection"))).entryList(QDir::Files).size(), c.after.size())
            << c.what << ": the deleted lecture's page is gone";
        expectEveryEntryOpensItsOwnPage(c.after, c.what);
    }
}

TEST_F(LecturesWindowTest, DeletingTheOnlyLectureLeavesAnEmptyTableWhoseNextLectureGetsPageZero) {
    open({introduction});
    setTitle(introduction);
    program->click(lectures().sBitBtn2);
    EXPECT_EQ(lines(listed()), lines(QStringList{QString()}));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(QDir(folder->file(QStringLiteral("lection"))).isEmpty());
    setTitle(algorithms);
    program->click(lectures().sBitBtn1);
    // Numbering follows the lectures that are left and not the ones there have been, so it starts
    // at 0 again.
    EXPECT_TRUE(services().wordCalls.contains(QStringLiteral("W9 SaveAs 0.mht")));
    EXPECT_EQ(lines(listed()), lines(QStringList{algorithms}));
    // The deletion and the addition count one each.
    EXPECT_EQ(counter(), QStringLiteral("2"));
}

TEST_F(LecturesWindowTest, DeletingATitleThatNoLectureHasExactlyDeletesNothingAndCounts) {
    open(four);
    // Differs from "Сети" only in its first letter's case. Titles are matched exactly, just as
    // "СЕТИ" passes for a new title when added. The counter still goes up to 1, though nothing is
    // deleted.
    setTitle(QStringLiteral("сети"));
    program->click(lectures().sBitBtn2);
    EXPECT_EQ(lines(services().messages), lines(QStringList{QStringLiteral("Запись не найдена!")}));
    EXPECT_EQ(lines(listed()), lines(four));
    EXPECT_EQ(lines(stored()), lines(four));
    EXPECT_EQ(counter(), QStringLiteral("1"));
    expectEveryEntryOpensItsOwnPage(four, "after «Запись не найдена!»");
}

TEST_F(LecturesWindowTest, ADeletionThatFailsLeavesTheLectureAndEveryPage) {
    open(four);
    // Makes the table refuse the row's deletion. The pages must then keep their numbers, or the
    // entries would open other lectures' pages.
    folder->refuseWrites(QStringLiteral("BEFORE DELETE"), QStringLiteral("lection"),
                         QStringLiteral("the table keeps it"));
    setTitle(algorithms);
    program->click(lectures().sBitBtn2);
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].startsWith(QStringLiteral("Лекция «Алгоритмы» не удалена.\n")))
        << services().errors[0].toStdString();
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_EQ(lines(stored()), lines(four));
    EXPECT_EQ(lines(followed()), lines({})) << "no page moved";
    folder->stopRefusing();
    expectEveryEntryOpensItsOwnPage(four, "after the table refused");

    // Emptied so that the size check after the second failure counts that failure alone.
    services().errors.clear();
    (*program)->Form1->N3Click();
    // Deleting the first lecture has to move 1 to 0 and then 2 to 1, so a stuck page 2 stops the
    // work midway. The checks at the end want each row and page as it was, page 0 and page 1
    // included.
    const ImmutableFile stuck(folder->file(pageName(2)));
    // Where the flag cannot be set, the test ends as skipped, with the table's refusal above
    // already checked.
    if (!stuck.isSet()) {
        GTEST_SKIP() << "no immutable flag here: " << stuck.whyNot().toStdString();
    }
    setTitle(introduction);
    program->click(lectures().sBitBtn2);
    ASSERT_EQ(services().errors.size(), 1);
    // Only the beginning is compared. The message shows the full path in the system's own
    // separators, hence toNativeSeparators.
    EXPECT_TRUE(services().errors[0].startsWith(
        QStringLiteral("Лекция «Введение» не удалена.\nНе удаётся переименовать «") +
        QDir::toNativeSeparators(folder->file(pageName(2))) + QStringLiteral("» в «1.mht»")))
        << services().errors[0].toStdString();
    EXPECT_EQ(lines(stored()), lines(four));
    expectEveryEntryOpensItsOwnPage(four, "after a page could not move");
}

TEST_F(LecturesWindowTest, ClosingAfterChangesOffersACopyOnceEitherWay) {
    for (const bool byTitleBar : {false, true}) {
        startAfresh();
        open(four);
        TForm7& prompt = *(*program)->Form7;
        const auto closeWindow = [&] {
            if (byTitleBar) {
                // Closes through the QWindow, the way the title bar does, and not through the
                // window's own button; both ways must lead to the same prompt.
                lectures().windowHandle()->close();
                RunningProgram::settle();
            } else {
                program->click(lectures().sBitBtn4);
            }
        };
        // A refused addition is no change.
        program->click(lectures().sBitBtn1);
        closeWindow();
        EXPECT_FALSE(lectures().isVisible()) << byTitleBar;
        EXPECT_FALSE(prompt.isVisible()) << byTitleBar;

        (*program)->Form1->N3Click();
        setTitle(networks);
        program->click(lectures().sBitBtn1);
        program->click(lectures().sBitBtn2);
        // "Сети" already exists, so the addition is refused but counts one, and deleting it makes
        // two.
        EXPECT_EQ(counter(), QStringLiteral("2"));
        closeWindow();
        EXPECT_FALSE(lectures().isVisible()) << byTitleBar;
        EXPECT_TRUE(prompt.isVisible()) << byTitleBar;
        // Closing sets the counter back to 0, which is why the next close, with nothing changed in
        // between, brings no prompt.
        EXPECT_EQ(counter(), QStringLiteral("0"));
        EXPECT_TRUE(services().startedPrograms.isEmpty()) << "the prompt only asks";

        program->click(prompt.sBitBtn1);
        (*program)->Form1->N3Click();
        closeWindow();
        EXPECT_FALSE(prompt.isVisible()) << "nothing changed since: " << byTitleBar;
    }
}

TEST_F(LecturesWindowTest, FindOpensTheSearchWindowForTitlesAndCloseDoesNot) {
    open(four);
    program->click(lectures().sBitBtn4);
    EXPECT_FALSE(lectures().isVisible());
    EXPECT_FALSE((*program)->Form4->isVisible());

    (*program)->Form1->N3Click();
    program->click(lectures().sBitBtn5);
    TForm4& search = *(*program)->Form4;
    EXPECT_TRUE(search.isVisible());
    EXPECT_TRUE(search.isActive());
    EXPECT_EQ(search.Label1->text(), QStringLiteral("1"));
    EXPECT_EQ(search.sLabelFX1->text(), QStringLiteral("Название"));
    EXPECT_TRUE(lectures().isVisible()) << "the lectures window stays usable";
    // Opening the search is not a change, so it gives no reason to offer a copy on closing.
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

} // namespace
