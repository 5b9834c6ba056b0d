/*
 * Drives the item analysis window inside a whole running program, over a made-up session whose
 * right findings are known beforehand. SetUp writes the users, twenty questions and sixty attempt
 * files before a program exists; a test then goes in through openAnalysis, which starts the
 * program, logs in and triggers the menu item, or takes these steps itself. Tests that need other
 * attempt files change them before openAnalysis. The checks read the window's widgets, its
 * currentAnalysis and currentFindings, what program->services recorded, and exported or printed
 * files as OutsideReaders read them back.
 */
#include "windows/ItemAnalysisWindow.h"
#include "course/Grading.h"
#include "platform/os/TextFile.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/AnalysisCharts.h"
#include "windows/QuestionTableModel.h"
#include "windows/Unit1.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit3.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Three planted bad questions among twenty: the key of question 2 in the bank is A, but the answer
// the able takers give is B; question 3 everybody gets right; question 4 nobody. Question 20 is drawn
// by a few attempts only.
constexpr int wrongKey = 2;
// Tied to its neighbours: writeSession gives every attempt the questions wrongKey + k for k = 0, 1
// and 2, so the three planted ids must stay consecutive.
constexpr int tooEasy = 3;
constexpr int nobodyRight = 4;
// Attempts 0 to 4 draw it once each. The random draws stop at 19, so it never comes up by chance
// and its count stays at 5.
constexpr int rarelyDrawn = 20;

// The window is made at its first use only; until then no window of its kind exists.
bool itemAnalysisWindowMade() {
    // Top-level widgets include hidden ones, so this tells whether the window exists, not whether
    // it is on the screen.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return dynamic_cast<const ItemAnalysisWindow*>(window); });
}

// The program is held by pointer so that a test chooses when it starts, after the directory has
// the files the test needs.
class ItemAnalysisWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        folder.addUser(QStringLiteral("moder"), QStringLiteral("m"), QStringLiteral("Модератор"));
        for (int id = 1; id <= 20; ++id) {
            // Added in the order of their ids, since the tests take the nth question added to have
            // id n. Keys go round five letters: 5 gives A, 7 gives C, 19 gives E.
            folder.addQuestion(QStringLiteral("Вопрос номер %1").arg(id),
                               id == wrongKey ? QStringLiteral("A") : QString(QChar(u'A' + id % 5)));
        }
        writeSession();
    }
    // Ends the program before the directory is destroyed; a test that never started one resets an
    // empty pointer, which does nothing.
    void TearDown() override { program.reset(); }

    // The key the attempts were taken with. It differs from the bank's at question 2 alone, B
    // against A; the others follow the same formula, so 3 gives D in both.
    static QString trueKey(int id) {
        return id == wrongKey ? QStringLiteral("B") : QString(QChar(u'A' + id % 5));
    }

    // Sixty attempts in three groups over ten days, scored by the keys they were taken with.
    void writeSession() {
        // The fixed seed makes the same session at every run. One draw more or fewer shifts all
        // that follow it, and with them the figures of every later attempt.
        QRandomGenerator random(60);
        const QStringList groups = {QStringLiteral("ИВТ-21"), QStringLiteral("ИВТ-22"),
                                    QStringLiteral("ПМ-21")};
        for (int a = 0; a < 60; ++a) {
            // One draw for the whole attempt, from 0 up to but not including 1: the chance of a
            // right answer to each question that is not planted as too easy or too hard.
            const double ability = random.generateDouble();
            QStringList lines;
            int points = 0;
            for (int k = 0; k < 40; ++k) {
                // The first three answers are questions 2, 3 and 4; the fourth is question 20 in
                // the first five attempts; the rest come from 5 to 19 and may repeat within an
                // attempt. Question 1 is never drawn.
                const int id = k < 3               ? wrongKey + k
                               : (a < 5 && k == 3) ? rarelyDrawn
                                                   : 5 + random.bounded(15);
                const double chance = id == tooEasy ? 1 : id == nobodyRight ? 0 : ability;
                QString letter = trueKey(id);
                // The draw is at least 0 and below 1, so a chance of 1 never gives a wrong answer
                // and a chance of 0 always does.
                if (random.generateDouble() >= chance) {
                    // Moves the letter on by 1 to 4 places round the five, so it never lands on
                    // the right one again: from B, a draw of 3 gives (1 + 1 + 3) % 5 = 0, which is
                    // A.
                    letter = QString(QChar(u'A' + (letter[0].unicode() - u'A' + 1 + random.bounded(4)) % 5));
                }
                // Counted by the old key, so an answer of B to question 2 earns a stored point
                // that the bank's key of A would now refuse.
                points += letter == trueKey(id) ? 1 : 0;
                lines << QStringLiteral("%1 %2").arg(id).arg(letter);
            }
            const Grading::Score score = Grading::score(points);
            // After the 40 answers come seven lines in a fixed order: group, two lines of name,
            // points, percentage, grade and date. The groups take turns, 20 attempts each, and the
            // dates run from the 10th to the 19th, six attempts a day.
            lines << groups[a % 3] << QStringLiteral("Студент") << QStringLiteral("Номер%1").arg(a)
                  << QString::number(score.points) << QString::number(score.percentage)
                  << QString::number(score.grade) << QStringLiteral("%1.12.2026").arg(10 + a % 10);
            folder.writeFile(QStringLiteral("usersfile/Студент Номер%1.dat").arg(a), os::encodeLines(lines));
        }
    }

    void start() { program = std::make_unique<RunningProgram>(); }
    TForm1& main() { return *(*program)->Form1; }
    // Does not check that the login succeeded, so it serves the wrong password too; the caller
    // looks at the menu.
    void logIn(const QString& name, const QString& password) {
        program->trigger(main().N12);
        program->type((*program)->Form3->sEdit1, name);
        program->type((*program)->Form3->sEdit2, password);
        program->click((*program)->Form3->sBitBtn2);
    }
    // One untouched file whose answers give what it stores whatever the key of question 2.
    void writeUntouchedAttempt() {
        QStringList lines;
        for (int k = 0; k < 40; ++k) {
            // The key of question 5 is A, since 5 % 5 is 0, so all forty are right: 40 points, 100
            // per cent, grade 5, as stored below.
            lines << QStringLiteral("5 A");
        }
        lines << QStringLiteral("ИВТ-21") << QStringLiteral("Без") << QStringLiteral("Ошибок")
              << QStringLiteral("40") << QStringLiteral("100") << QStringLiteral("5")
              << QStringLiteral("20.12.2026");
        folder.writeFile(QStringLiteral("usersfile/Без Ошибок.dat"), os::encodeLines(lines));
    }
    // The window belongs to the program, so the reference is good until program is reset.
    ItemAnalysisWindow& openAnalysis() {
        start();
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));
        program->trigger(main().itemAnalysisItem);
        return (*program)->itemAnalysisWindow();
    }
    // The pointer is into the window's current analysis, so it must be used before another
    // selection is shown. Null for a question nobody drew, such as 1; callers that follow it
    // without a check pass ids the session is sure to hold.
    const ItemAnalysis::Question* question(ItemAnalysisWindow& window, qint64 id) {
        for (const ItemAnalysis::Question& one : window.currentAnalysis().questions) {
            if (one.id == id) {
                return &one;
            }
        }
        return nullptr;
    }
    // Reads the cells through the table's own model, row by row, so after a sort they come in the
    // sorted order.
    QStringList column(QTableView* table, int column) {
        QStringList cells;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            cells << table->model()->index(row, column).data().toString();
        }
        return cells;
    }

    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

// Follows the item through two logins and logouts and a refused login. The window is looked for
// before the item is triggered as well as after, so that making it at the start or at login would
// be noticed.
TEST_F(ItemAnalysisWindowTest, TheMenuItemIsATeachersShownAndHiddenWithTesterAndTheWindowComesAtFirstUse) {
    start();
    EXPECT_FALSE(main().itemAnalysisItem->isVisible());
    EXPECT_EQ(main().itemAnalysisItem->text(), QStringLiteral("Анализ вопросов"));
    EXPECT_TRUE(main().N9->actions().contains(main().itemAnalysisItem));
    EXPECT_FALSE(itemAnalysisWindowMade());
    for (const auto& [login, password] : {std::pair{QStringLiteral("moder"), QStringLiteral("m")},
                                          std::pair{QStringLiteral("admin"), QStringLiteral("secret")}}) {
        SCOPED_TRACE(login.toStdString());
        logIn(login, password);
        EXPECT_TRUE(main().itemAnalysisItem->isVisible());
        // The item must go with N6, in both roles; after the logout below both are hidden again.
        EXPECT_EQ(main().itemAnalysisItem->isVisible(), main().N6->isVisible());
        program->trigger(main().N13);
        EXPECT_FALSE(main().itemAnalysisItem->isVisible());
        EXPECT_FALSE(main().N6->isVisible());
    }
    logIn(QStringLiteral("admin"), QStringLiteral("wrong"));
    EXPECT_FALSE(main().itemAnalysisItem->isVisible());
    EXPECT_FALSE(itemAnalysisWindowMade());
    logIn(QStringLiteral("admin"), QStringLiteral("secret"));
    program->trigger(main().itemAnalysisItem);
    EXPECT_TRUE(itemAnalysisWindowMade()) << "the menu item makes the window";
}

// The window only reads, so Esc closes it wherever the focus stands, as it does the results window.
TEST_F(ItemAnalysisWindowTest, EscClosesTheWindowFromEachControl) {
    ItemAnalysisWindow& window = openAnalysis();
    for (QWidget* control :
         std::initializer_list<QWidget*>{window.filter->groupBox, window.filter->fromEdit,
                                         window.questionTable, window.questionMemo, window.checkTable}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Esc closed the window in the turn before, so each turn opens it again.
        program->trigger(main().itemAnalysisItem);
        ASSERT_TRUE(window.isVisible());
        // A control on a page that is not in front cannot take the focus: the check table is on
        // the second tab, and the first is brought up for the others.
        window.tabs->setCurrentWidget(control == window.checkTable ? window.tabs->widget(1)
                                                                   : window.tabs->widget(0));
        control->setFocus();
        RunningProgram::settle();
        // The focus may stand in a child of the control, as in the line edit of an editable combo
        // box, and the key must go where a user's would. The control itself gets it when the
        // window has no focus.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == &window ? focused : control, Qt::Key_Escape);
        RunningProgram::settle();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(program->services.errors.isEmpty());
}

TEST_F(ItemAnalysisWindowTest, TheThreePlantedQuestionsAreFlagged) {
    ItemAnalysisWindow& window = openAnalysis();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Анализ вопросов"));
    EXPECT_TRUE(window.summaryLabel->text().startsWith(QStringLiteral("Попыток: 60\n")));
    // Question 1 is drawn by nobody: no row.
    EXPECT_EQ(column(window.questionTable, 0).first(), QStringLiteral("2"));
    // Ids 2 to 20, one row each.
    EXPECT_EQ(window.questionTable->model()->rowCount(), 19);
    const auto flagsOf = [&](qint64 id) { return ItemAnalysis::words(question(window, id)->flags); };
    EXPECT_TRUE(flagsOf(wrongKey).contains(QStringLiteral("ключ?")));
    EXPECT_TRUE(flagsOf(tooEasy).contains(QStringLiteral("слишком лёгкий")));
    EXPECT_TRUE(flagsOf(nobodyRight).contains(QStringLiteral("слишком трудный")));
    // Compared as a whole list: with so few answers no other verdict may stand beside this one.
    // The planted questions above are only searched for their flag.
    EXPECT_EQ(flagsOf(rarelyDrawn), QStringList{QStringLiteral("мало данных")});
    // The table shows the flags as the window words them.
    EXPECT_TRUE(column(window.questionTable, 13).first().contains(QStringLiteral("ключ?")));
    // Choosing the wrongly keyed question shows its text, its key and the groups' choices.
    ASSERT_TRUE(window.chooseQuestion(wrongKey));
    // The mark stands at A, the bank's key, although the session's able takers chose B: the window
    // shows the key as it is now.
    EXPECT_TRUE(window.questionMemo->toPlainText().contains(QStringLiteral("Вопрос номер 2")));
    EXPECT_TRUE(window.questionMemo->toPlainText().contains(
        QStringLiteral("A) Вопрос номер 2 a   ← правильный ответ")));
}

// At the size the window opens with every column of the question table is in view, the flags the last; the
// text's column gives way, and still shows the start of a question.
TEST_F(ItemAnalysisWindowTest, AtItsDefaultSizeTheTableShowsTheFlagsWithoutScrolling) {
    ItemAnalysisWindow& window = openAnalysis();
    RunningProgram::settle();
    QTableView* table = window.questionTable;
    const int viewportWidth = table->viewport()->width();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex index = table->model()->index(row, QuestionTableModel::Flags);
        // In the viewport's coordinates, so a left edge of 0 or more and a right edge within the
        // width mean the cell is not cut off. Only the sides are checked; rows may lie below the
        // visible part.
        const QRect flags = table->visualRect(index);
        EXPECT_GE(flags.left(), 0) << "row " << row;
        EXPECT_LE(flags.right(), viewportWidth) << "row " << row;
        // Flags too many for the column are elided: the tooltip gives them whole.
        const QString shown = index.data().toString();
        if (table->fontMetrics().horizontalAdvance(shown) > flags.width()) {
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), shown);
        }
    }
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(table->columnWidth(QuestionTableModel::Text),
              table->fontMetrics().horizontalAdvance(QStringLiteral("Вопрос номер")));
}

TEST_F(ItemAnalysisWindowTest, ColumnsSortByTheirNumbersAndAPointOfTheScatterChoosesItsRow) {
    ItemAnalysisWindow& window = openAnalysis();
    QHeaderView* header = window.questionTable->horizontalHeader();
    // Clicks 5 pixels inside the left edge of the section, half way down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    QStringList drawn = column(window.questionTable, 2);
    std::vector<int> numbers;
    for (const QString& cell : drawn) {
        numbers.push_back(cell.toInt());
    }
    // Either direction will do: the check is that the order is by number, not which way the first
    // click sorts.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) ||
                std::is_sorted(numbers.rbegin(), numbers.rend()))
        << drawn.join(u' ').toStdString();
    // Guards against a list that is in order only because its numbers are of one length: question
    // 20 has a count of 5, and sorted as text a 5 would come after a 10.
    EXPECT_LT(numbers.front() < numbers.back() ? numbers.front() : numbers.back(), 10);

    window.resize(1100, 780);
    // The layout must be finished before pointOf is asked, since it answers in pixels of the chart
    // as it then stands.
    RunningProgram::settle();
    std::vector<qint64> plotted;
    for (const ItemAnalysis::Question& one : window.currentAnalysis().questions) {
        // Only questions that have both figures are taken here; those without discrimination have
        // a test of their own below.
        if (one.facility && one.discrimination) {
            plotted.push_back(one.id);
        }
    }
    ASSERT_GT(plotted.size(), 10u);
    for (const qint64 id : {plotted.front(), plotted.back()}) {
        const std::optional<QPoint> point = window.scatter->pointOf(id);
        ASSERT_TRUE(point) << id;
        QTest::mouseClick(window.scatter->viewport(), Qt::LeftButton, {}, *point);
        RunningProgram::settle();
        ASSERT_TRUE(window.chosenQuestion());
        EXPECT_EQ(window.chosenQuestion()->id, id);
    }
}

// Everybody gets question 3 right and nobody question 4: no discrimination can be had, and the
// scatter shows them at 0, hollow, where a click chooses them as any other point.
TEST_F(ItemAnalysisWindowTest, AQuestionWithoutDiscriminationStandsOnTheScatterAtZeroHollow) {
    ItemAnalysisWindow& window = openAnalysis();
    RunningProgram::settle();
    const QScatterSeries* hollow = nullptr;
    for (QAbstractSeries* series : window.scatter->chart()->series()) {
        // The series is found by its name, so a change of that text in the window must be made
        // here too.
        if (series->name() == QStringLiteral("различение не определено")) {
            hollow = qobject_cast<QScatterSeries*>(series);
        }
    }
    ASSERT_TRUE(hollow);
    EXPECT_EQ(hollow->brush().style(), Qt::NoBrush);
    // The point for question 3 comes first, then 4: x is the share of right answers, 1 and 0, and
    // y is the 0 drawn in place of the missing discrimination.
    EXPECT_EQ(hollow->points(), (QList<QPointF>{QPointF(1, 0), QPointF(0, 0)}));
    for (const qint64 id : {nobodyRight, tooEasy}) {
        ASSERT_FALSE(question(window, id)->discrimination) << id;
        const std::optional<QPoint> point = window.scatter->pointOf(id);
        ASSERT_TRUE(point) << id;
        // Both points lie at the ends of the x axis, where a tight plot could push them out of
        // reach of a click.
        EXPECT_TRUE(window.scatter->viewport()->rect().contains(*point)) << id;
        QTest::mouseClick(window.scatter->viewport(), Qt::LeftButton, {}, *point);
        RunningProgram::settle();
        ASSERT_TRUE(window.chosenQuestion());
        EXPECT_EQ(window.chosenQuestion()->id, id);
    }
}

TEST_F(ItemAnalysisWindowTest, ADoubleClickMakesTheQuestionCurrentInTheBankWindow) {
    ItemAnalysisWindow& window = openAnalysis();
    ASSERT_TRUE(window.chooseQuestion(nobodyRight));
    // chooseQuestion made the row current, so the current index gives a cell of that question
    // whatever the order of rows.
    const QRect cell = window.questionTable->visualRect(window.questionTable->currentIndex());
    QTest::mouseClick(window.questionTable->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(window.questionTable->viewport(), Qt::LeftButton, {}, cell.center());
    RunningProgram::settle();
    EXPECT_TRUE((*program)->Form13->isVisible());
    // Showing the bank window is not enough: the cursor of Form12, which holds the questions, must
    // stand on the chosen record.
    EXPECT_EQ((*program)->Form12->ADOTable1.fieldText(QStringLiteral("id")), QString::number(nobodyRight));
    EXPECT_EQ((*program)->Form12->ADOTable1.fieldText(QStringLiteral("vopros")),
              QStringLiteral("Вопрос номер 4"));
}

TEST_F(ItemAnalysisWindowTest, GroupAndDatesChooseTheAttemptsAndAWrongDateIsSaid) {
    ItemAnalysisWindow& window = openAnalysis();
    EXPECT_EQ(RunningProgram::entries(window.filter->groupBox),
              (QStringList{QStringLiteral("Все группы"), QStringLiteral("ИВТ-21"), QStringLiteral("ИВТ-22"),
                           QStringLiteral("ПМ-21")}));
    window.filter->groupBox->setEditText(QStringLiteral("ИВТ-22"));
    program->click(window.showButton);
    // A third of the sixty attempts.
    EXPECT_EQ(window.currentAnalysis().summary.attempts, 20);
    program->type(window.filter->fromEdit, QStringLiteral("15.12.2026"));
    program->click(window.showButton);
    // The group's 20 attempts fall twice on each of the ten dates; the five from the 15th to the
    // 19th leave 10.
    EXPECT_EQ(window.currentAnalysis().summary.attempts, 10);
    window.filter->groupBox->setEditText(QStringLiteral("Все группы"));
    window.filter->fromEdit->clear();
    program->type(window.filter->toEdit, QStringLiteral("32.12.2026"));
    program->click(window.showButton);
    EXPECT_EQ(program->services.messages,
              QStringList{QStringLiteral(
                  "«32.12.2026» — не дата. Введите дату как ДД.ММ.ГГГГ или оставьте поле пустым.")});
    // The group and the first date were already cleared, so a new count would have been 60: a
    // wrong date leaves the former analysis standing.
    EXPECT_EQ(window.currentAnalysis().summary.attempts, 10);
    window.filter->toEdit->clear();
    program->click(window.showButton);
    EXPECT_EQ(window.currentAnalysis().summary.attempts, 60);
}

TEST_F(ItemAnalysisWindowTest, TheCheckTabListsTheFilesTheChangedKeyRegradesAndNoOther) {
    // Written before the program starts, so that the check has one file in which nothing may be
    // found.
    writeUntouchedAttempt();
    ItemAnalysisWindow& window = openAnalysis();
    const std::vector<AnswerCheck::Finding>& findings = window.currentFindings();
    // Question 2 is answered once an attempt. A stored B loses its point under the bank's key, an
    // A gains one, and C, D or E change nothing, so some files must differ but not all.
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(window.tabs->tabText(1), QStringLiteral("Проверка оценок (%1)").arg(findings.size()));
    EXPECT_EQ(window.checkTable->model()->rowCount(), int(findings.size()));
    for (const AnswerCheck::Finding& finding : findings) {
        EXPECT_NE(finding.fileName, QStringLiteral("Без Ошибок.dat"));
        // A finding is a difference between what the file stores and what its answers give now;
        // equal ones do not belong in the list.
        EXPECT_NE(finding.stored, finding.byAnswers);
    }
    EXPECT_EQ(window.checkTable->model()->index(0, 0).data().toString(), findings[0].fileName);
    EXPECT_TRUE(window.checkNote->text().contains(QStringLiteral("изменили после попытки")));
}

TEST_F(ItemAnalysisWindowTest, WhenNoFileDiffersTheCheckTabSaysSo) {
    // Removes the whole session, whose files would give findings, and leaves only the attempt
    // written below.
    for (const QString& name : QDir(folder.file(QStringLiteral("usersfile"))).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("usersfile/") + name)));
    }
    writeUntouchedAttempt();
    ItemAnalysisWindow& window = openAnalysis();
    EXPECT_TRUE(window.currentFindings().empty());
    // With nothing found the tab's title carries no number, not even a zero.
    EXPECT_EQ(window.tabs->tabText(1), QStringLiteral("Проверка оценок"));
    EXPECT_EQ(window.checkTable->model()->rowCount(), 0);
    EXPECT_TRUE(window.checkNote->text().startsWith(QStringLiteral("Расхождений нет")))
        << window.checkNote->text().toStdString();
}

TEST_F(ItemAnalysisWindowTest, EveryEditMemoAndComboBoxHasItsLabelAndTheChartsTakeADarkSkin) {
    ItemAnalysisWindow& window = openAnalysis();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control) &&
            !qobject_cast<QComboBox*>(control)) {
            continue;
        }
        if (qobject_cast<QComboBox*>(control->parentWidget())) {
            continue; // the combo box's own edit
        }
        bool labelled = false;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // A label counts only through its buddy, the link that lets its Alt letter reach the
            // control; standing next to it is not enough.
            labelled = labelled || label->buddy() == control;
        }
        EXPECT_TRUE(labelled) << control->objectName().toStdString();
    }
    EXPECT_EQ(window.tableLabel->buddy(), window.questionTable);

    QFile night(QStringLiteral(LARVENTA_SKINS "/Night.qss"));
    ASSERT_TRUE(night.open(QIODevice::ReadOnly));
    // Set on the application, not the window, so it must be taken off below or later tests in this
    // process would run in the dark skin.
    qApp->setStyleSheet(QString::fromUtf8(night.readAll()));
    RunningProgram::settle();
    for (AnalysisChart* chart :
         std::initializer_list<AnalysisChart*>{window.histogram, window.scatter, window.options}) {
        // Lightness runs from 0 to 255: the background must be near the dark end and the axis
        // labels near the light one.
        EXPECT_LT(chart->chart()->backgroundBrush().color().lightness(), 80);
        for (const QAbstractAxis* axis : chart->chart()->axes()) {
            EXPECT_GT(axis->labelsColor().lightness(), 170);
        }
    }
    // The tabs, which no skin styles, take the window's dark background and light text.
    const QString tabSheet = window.tabs->tabBar()->styleSheet();
    EXPECT_TRUE(tabSheet.contains(window.palette().color(QPalette::Window).name())) << tabSheet.toStdString();
    EXPECT_LT(window.palette().color(QPalette::Window).lightness(), 80);
    qApp->setStyleSheet(QString());
    RunningProgram::settle();
    // The charts must follow the skin back as well, not only into the dark.
    EXPECT_GT(window.histogram->chart()->backgroundBrush().color().lightness(), 170);
}

TEST_F(ItemAnalysisWindowTest, TheQuestionTableIsExportedAsAWorkbookAndAsCsvThatOtherReadersRead) {
    ItemAnalysisWindow& window = openAnalysis();
    // Refers into the current analysis: good for the checks below, but not after the selection is
    // changed near the end of the test.
    const ItemAnalysis::Question& keyed = *question(window, wrongKey);

    const QString book = folder.file(QStringLiteral("анализ"));
    // The name has no extension: the window must add .xlsx by the chosen filter, and its message
    // must give the name with it.
    program->services.setNextSaveChoice({book, QStringLiteral("Книга Excel (*.xlsx)")});
    program->click(window.exportButton);
    ASSERT_TRUE(program->services.errors.isEmpty()) << program->services.errors.join(u'\n').toStdString();
    EXPECT_EQ(program->services.messages.last(),
              QStringLiteral("Записано вопросов: 19.\nФайл: %1.xlsx").arg(QDir::toNativeSeparators(book)));
    const QJsonArray sheets = OutsideReaders::xlsx(book + QStringLiteral(".xlsx")).array();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    // The header and the 19 questions drawn.
    ASSERT_EQ(rows.size(), 20);
    QStringList header;
    for (const QJsonValue& cell : rows[0].toArray()) {
        header << cell.toObject()[QStringLiteral("value")].toString();
    }
    EXPECT_EQ(header, ItemAnalysis::tableHeader());
    // The row under the header is question 2, the first in the table, with its id, text, facility
    // and discrimination in cells 0, 1, 3 and 4.
    const QJsonArray first = rows[1].toArray();
    EXPECT_EQ(first[0].toObject()[QStringLiteral("value")].toDouble(), double(wrongKey));
    EXPECT_EQ(first[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Вопрос номер 2"));
    EXPECT_NEAR(first[3].toObject()[QStringLiteral("value")].toDouble(), *keyed.facility, 1e-6);
    EXPECT_NEAR(first[4].toObject()[QStringLiteral("value")].toDouble(), *keyed.discrimination, 1e-6);
    // The key's count is marked as the right answer.
    EXPECT_NE(first[6].toObject()[QStringLiteral("fill")].toString(),
              first[7].toObject()[QStringLiteral("fill")].toString());
    EXPECT_TRUE(first[13].toObject()[QStringLiteral("value")].toString().contains(QStringLiteral("ключ?")));

    const QString table = folder.file(QStringLiteral("анализ.csv"));
    // Here name and filter disagree: the .csv in the name must win over the Excel filter.
    program->services.setNextSaveChoice({table, QStringLiteral("Книга Excel (*.xlsx)")});
    program->click(window.exportButton);
    const OutsideReaders::CsvReading reading = OutsideReaders::csv(table);
    ASSERT_EQ(reading.rows.size(), 20);
    EXPECT_EQ(reading.rows[0], ItemAnalysis::tableHeader());
    EXPECT_EQ(reading.rows[1][0], QString::number(wrongKey));
    EXPECT_NEAR(QString(reading.rows[1][3]).replace(u',', u'.').toDouble(), *keyed.facility, 1e-6);

    // A selection that keeps no attempt: said, and no file asked for or written.
    window.filter->groupBox->setEditText(QStringLiteral("ПМ-99"));
    program->click(window.showButton);
    ASSERT_EQ(window.currentAnalysis().summary.attempts, 0);
    // The number of dialogs so far. A choice is set ready next, so if the window did ask for a
    // file, the count would grow and the file would appear.
    const qsizetype dialogs = program->services.fileDialogs.size();
    program->services.setNextSaveChoice({folder.file(QStringLiteral("пусто.xlsx")), QString()});
    program->click(window.exportButton);
    EXPECT_EQ(program->services.messages.last(),
              QStringLiteral("Ни одна попытка не подходит под отбор (Группа: ПМ-99; даты: все)."));
    EXPECT_EQ(program->services.fileDialogs.size(), dialogs);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("пусто.xlsx"))));
}

// The analysis on paper: the summary and the table as the window shows them, page after page with
// the table's header again, then the three charts as pictures.
TEST_F(ItemAnalysisWindowTest, PrintingPreviewsTheSummaryTheTableAndTheCharts) {
    ItemAnalysisWindow& window = openAnalysis();
    EXPECT_EQ(window.printButton->accessibleName(), window.printButton->text());
    // Its Alt letter is no other control's.
    QStringList letters;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            caption = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            caption = button->text();
        }
        // The letter after & is the one Alt takes. An & at the very end has no letter after it and
        // is passed over.
        if (const qsizetype mark = caption.indexOf(u'&'); mark >= 0 && mark + 1 < caption.size()) {
            letters << caption.mid(mark + 1, 1).toLower();
        }
    }
    EXPECT_EQ(letters.count(QStringLiteral("ч")), 1) << letters.join(u' ').toStdString();
    // A set drops repeats, so equal sizes mean that no letter is used twice.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << letters.join(u' ').toStdString();
    program->click(window.printButton);
    EXPECT_EQ(program->services.previews, QStringList{QStringLiteral("Печать анализа вопросов")});
    const QString pdf = folder.file(QStringLiteral("анализ.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(program->services.previewedPdf);
    // Closed first, so that all the bytes are on disk when the reader opens the file by its path.
    file.close();
    const QStringList pages = OutsideReaders::pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    const QStringList summary = window.summaryLabel->text().split(u'\n');
    for (const QString& text :
         QStringList{QStringLiteral("Анализ вопросов"), QStringLiteral("Группа: все; даты: все"), summary[1],
                     summary[4], QStringLiteral("Эффективность"), QStringLiteral("мало данных"),
                     QStringLiteral("стр. 1 из %1").arg(pages.size())}) {
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString();
    }
    // Every row of the table in the table's order, each with the figures the window shows.
    QStringList printedRows;
    for (const QString& page : pages) {
        for (const QString& line : page.split(u'\n')) {
            // Rows are known by the start of the question's text, with a space before it because
            // the id comes first. Simplifying joins the runs of spaces that the columns leave.
            if (line.simplified().contains(QStringLiteral(" Вопрос н"))) {
                printedRows << line.simplified();
            }
        }
    }
    const QAbstractItemModel& shown = *window.questionTable->model();
    ASSERT_EQ(printedRows.size(), shown.rowCount());
    for (int row = 0; row < shown.rowCount(); ++row) {
        const QString& printed = printedRows[row];
        // The space after the id matters: without it a row of question 20 would pass for question
        // 2.
        EXPECT_TRUE(printed.startsWith(shown.index(row, QuestionTableModel::Id).data().toString() + u' '))
            << printed.toStdString();
        for (const int figure : {QuestionTableModel::Facility, QuestionTableModel::Discrimination}) {
            // The spaces on both sides keep a figure from matching inside a longer one.
            EXPECT_TRUE(printed.contains(u' ' + shown.index(row, figure).data().toString() + u' '))
                << printed.toStdString();
        }
    }
    const QString all = pages.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Вопросов: 19")));
    const QList<int> pictures = OutsideReaders::pdfImagePages(pdf);
    // One entry a picture, giving its page: three charts, the first of them after page 1.
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_GT(pictures.first(), 1);
    // One call of arg fills both places of %1, so on the last of 3 pages this looks for «стр. 3 из
    // 3».
    EXPECT_TRUE(pages.last().contains(QStringLiteral("стр. %1 из %1").arg(pages.size())));

    // A selection that keeps no attempt: said, and nothing printed.
    window.filter->groupBox->setEditText(QStringLiteral("ПМ-99"));
    program->click(window.showButton);
    program->click(window.printButton);
    EXPECT_EQ(program->services.messages.last(),
              QStringLiteral("Ни одна попытка не подходит под отбор (Группа: ПМ-99; даты: все)."));
    // Still the one preview from before the selection was emptied.
    EXPECT_EQ(program->services.previews.size(), 1);
}

} // namespace
