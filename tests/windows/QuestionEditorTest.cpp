/*
 * Checks the question editor as it is opened from the bank window: filling its controls,
 * validating them, and writing the record when it is applied. Label1 carries the mode that decides
 * what applying does: "1" adds, "2" changes the current record and "0" just closes. A successful
 * apply or any way of closing returns it to "0", while a refused text or a failed write leaves the
 * editor open in its mode. The tests read the messages, the question cursor and the stored table
 * together, so a write that was only half done is noticed.
 */
#include "tests/windows/QuestionBank.h"

#include "windows/Unit8.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWindow>

namespace {

// Names the buttons by their effect: the first two belong to the bank window and open or refill
// the editor, while apply() presses the editor's own button.
class QuestionEditorTest : public QuestionBank {
protected:
    void add() { click(bank().sBitBtn6); }
    void change() { click(bank().sBitBtn7); }
    void apply() { click(editor().sBitBtn2); }
    QString mode() { return editor().Label1->text(); }
    QString rightAnswer() { return editor().sComboBox1->currentText(); }
};

// In the order A to E, as fillEditor() hands them to the five answer edits.
const QStringList typedAnswers = {QStringLiteral("Первый"), QStringLiteral("Второй"),
                                  QStringLiteral("Третий"), QStringLiteral("Четвёртый"),
                                  QStringLiteral("Пятый")};

// Besides the plain cases this pins the empty bank: there is no record to change, so "change" adds
// one, yet the message still speaks of a change.
TEST_F(QuestionEditorTest, ApplyAddsOrChangesTheQuestionAndCloses) {
    struct Case {
        const char* name;
        int bankSize;
        bool adding;
        int currentRow;
        int expectedId; // of the record that holds the typed question
        int expectedCount;
        QString message;
    } cases[] = {
        {"add to a bank of three", 3, true, 1, 4, 4, QStringLiteral("Вопрос добавлен!")},
        {"add to an empty bank", 0, true, -1, 1, 1, QStringLiteral("Вопрос добавлен!")},
        {"change the second of three", 3, false, 1, 2, 3, QStringLiteral("Вопрос изменен!")},
        {"change on an empty bank adds", 0, false, -1, 1, 1, QStringLiteral("Вопрос изменен!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is shared by all cases, so the table is emptied first. Ids are expected to
        // start at 1 again, which makes a record's id its row number plus one.
        folder.emptyTable(QStringLiteral("test"));
        folder.addQuestions(c.bankSize);
        start();
        // -1 stands for a bank without rows, where no index can be made current.
        if (c.currentRow >= 0) {
            grid().setCurrentIndex(model().index(c.currentRow, 0));
        }
        c.adding ? add() : change();
        EXPECT_TRUE(editor().isVisible());
        EXPECT_EQ(editor().windowTitle(),
                  c.adding ? QStringLiteral("Добавить вопрос") : QStringLiteral("Изменить вопрос"));
        EXPECT_EQ(mode(), c.adding ? QStringLiteral("1") : QStringLiteral("2"));
        // The line break is typed as Return in the memo and must come back from the table as a
        // newline.
        fillEditor(QStringLiteral("Строка вопроса\nи его вторая строка"), typedAnswers, QStringLiteral("C"));
        apply();

        EXPECT_EQ(services().messages, QStringList{c.message});
        EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(editor().isVisible());
        EXPECT_EQ(mode(), QStringLiteral("0"));
        const std::vector<Row> rows = stored();
        ASSERT_EQ(int(rows.size()), c.expectedCount);
        const Row& written = rows[size_t(c.expectedId - 1)];
        EXPECT_EQ(written,
                  (Row{QString::number(c.expectedId), QStringLiteral("Строка вопроса\nи его вторая строка"),
                       QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий"),
                       QStringLiteral("Четвёртый"), QStringLiteral("Пятый"), QStringLiteral("C")}));
        EXPECT_EQ(questions().currentRowid(), c.expectedId) << "the written question is current";
        EXPECT_EQ(currentRow(), c.expectedId - 1) << "and the grid shows it";
        EXPECT_EQ(cell(c.expectedId - 1, 3), QStringLiteral("Третий"));
        // The tester watches a model that belongs to the program, so it goes first. The next
        // start() would otherwise replace the program while the tester still refers to the old
        // model.
        modelTester.reset();
        program.reset();
    }
}

TEST_F(QuestionEditorTest, ChangeFillsTheEditorFromTheCurrentRowAndAddEmptiesItButKeepsTheLetter) {
    folder.addQuestion(QStringLiteral("Первый вопрос"), QStringLiteral("B"));
    folder.addQuestion(QStringLiteral("Второй вопрос"), QStringLiteral("AB"));
    start();
    change();
    EXPECT_EQ(editor().sMemo1->toPlainText(), QStringLiteral("Первый вопрос"));
    EXPECT_EQ(editor().sEdit1->text(), QStringLiteral("Первый вопрос a"));
    EXPECT_EQ(editor().sEdit5->text(), QStringLiteral("Первый вопрос e"));
    EXPECT_EQ(rightAnswer(), QStringLiteral("B"));

    // The editor stays open while the cursor moves in the bank window; pressing "change" again
    // refills it from the new current row.
    click(bank().sBitBtn4);
    change();
    EXPECT_EQ(rightAnswer(), QStringLiteral("AB")) << "a letter written from code is not checked";
    EXPECT_TRUE(services().messages.isEmpty());

    // Pressing "add" in an editor open for changing switches the mode, so applying now would add a
    // record and leave the current one alone.
    add();
    EXPECT_EQ(mode(), QStringLiteral("1")) << "the last choice counts";
    EXPECT_EQ(editor().windowTitle(), QStringLiteral("Добавить вопрос"));
    EXPECT_TRUE(editor().sMemo1->toPlainText().isEmpty());
    for (QLineEdit* answer : editor().answerEdits()) {
        EXPECT_TRUE(answer->text().isEmpty());
    }
    EXPECT_EQ(rightAnswer(), QStringLiteral("AB")) << "the combo box keeps its text";
}

TEST_F(QuestionEditorTest, AddModeOffersTheLastRightLetterAgain) {
    start();
    add();
    fillEditor(QStringLiteral("Первый"), typedAnswers, QStringLiteral("E"));
    apply();
    add();
    EXPECT_EQ(rightAnswer(), QStringLiteral("E"));
    // Applied without typing anything, so the letter written is the one left in the combo box from
    // the question before.
    apply();
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1].last(), QStringLiteral("E"));
    EXPECT_EQ(stored()[1][1], QString()) << "an empty question is accepted";
}

TEST_F(QuestionEditorTest, TheUsersRightLetterIsCheckedOnEveryChange) {
    start();
    add();
    struct Case {
        const char* name;
        QString typed; // replaces the whole text; empty: the text is erased
        QString shown;
        // How many complaints the typing causes. A refused text is replaced by "A", and that
        // replacement must not bring a second message.
        int messages;
    } cases[] = {
        {"F", QStringLiteral("F"), QStringLiteral("A"), 1},
        {"AB: refused at B", QStringLiteral("AB"), QStringLiteral("A"), 1},
        {"erased", QString(), QStringLiteral("A"), 1},
        {"small a", QStringLiteral("a"), QStringLiteral("A"), 1},
        {"Cyrillic А", QStringLiteral("А"), QStringLiteral("A"), 1},
        {"D", QStringLiteral("D"), QStringLiteral("D"), 0},
    };
    QLineEdit* text = editor().sComboBox1->lineEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().messages.clear();
        // Each case begins with "B", a valid letter other than the fallback, so an "A" at the end
        // shows that the text was really replaced. For "AB" the "A" passes and the "B" after it is
        // refused, giving one message.
        editor().sComboBox1->setEditText(QStringLiteral("B"));
        text->setFocus();
        text->selectAll();
        if (c.typed.isEmpty()) {
            program->pressKey(text, Qt::Key_Backspace);
        } else {
            program->type(text, c.typed);
        }
        EXPECT_EQ(rightAnswer(), c.shown);
        EXPECT_EQ(services().messages, QStringList(c.messages, QStringLiteral("Такого варианта нету")));
    }

    services().messages.clear();
    editor().sComboBox1->setEditText(QStringLiteral("Z"));
    EXPECT_TRUE(services().messages.isEmpty()) << "a text set from code is not checked";
    // The text "Z" matches no entry, and the key still leads to the first letter without a
    // complaint.
    program->pressKey(editor().sComboBox1, Qt::Key_Down);
    EXPECT_EQ(rightAnswer(), QStringLiteral("A")) << "a letter chosen from the list";
    editor().sComboBox1->showPopup();
    QAbstractItemView* list = editor().sComboBox1->view();
    // Row 4 counts from 0, so the click lands on the fifth entry, "E".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(4, 0)).center());
    RunningProgram::settle();
    EXPECT_EQ(rightAnswer(), QStringLiteral("E"));
    EXPECT_TRUE(services().messages.isEmpty());
}

TEST_F(QuestionEditorTest, AnOverlongTextIsRefusedBeforeAnythingIsWrittenAndTheEditorStaysOpen) {
    folder.addQuestions(2);
    start();
    struct Case {
        const char* name;
        bool adding;
        // Exactly one of the two pointers is set in each case; it names the control that gets the
        // overlong text.
        QPlainTextEdit* memo;
        QLineEdit* edit;
        int length;
        QString message;
    } cases[] = {
        {"question, adding", true, editor().sMemo1, nullptr, 256,
         QStringLiteral("Вопрос длиннее 255 символов (256)")},
        {"answer C, adding", true, nullptr, editor().sEdit3, 312,
         QStringLiteral("Ответ C длиннее 255 символов (312)")},
        {"answer E, changing", false, nullptr, editor().sEdit5, 1000,
         QStringLiteral("Ответ E длиннее 255 символов (1000)")},
    };
    const std::vector<Row> before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().messages.clear();
        // The editor is still open from the case before, and this call resets its texts. Without
        // that, the overlong question of the first case would be reported again in the second.
        c.adding ? add() : change();
        const QString overlong(c.length, QChar(u'ж'));
        c.memo ? c.memo->setPlainText(overlong) : c.edit->setText(overlong);
        apply();
        EXPECT_EQ(services().messages, QStringList{c.message});
        EXPECT_TRUE(services().errors.isEmpty());
        EXPECT_TRUE(editor().isVisible());
        EXPECT_EQ(mode(), c.adding ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_EQ(c.memo ? c.memo->toPlainText() : c.edit->text(), overlong)
            << "the text stays to be shortened";
        // The lengths are checked before the cursor starts a record, so there is nothing to undo
        // after a refusal.
        EXPECT_FALSE(questions().isEditing() || questions().isInserting());
        EXPECT_EQ(model().rowCount(), 2);
        EXPECT_EQ(stored(), before);
    }

    // The editor is still changing the first record, with answer E as its one overlong text, so
    // shortening that is enough. The limit includes 255 itself, and index 6 of a stored row is
    // answer E.
    editor().sEdit5->setText(QString(255, QChar(u'ж')));
    services().messages.clear();
    apply();
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Вопрос изменен!")}) << "255 fit";
    EXPECT_EQ(stored()[0][6], QString(255, QChar(u'ж')));
}

TEST_F(QuestionEditorTest, AFailedPostShowsTheErrorAndKeepsTheEditorOpenInItsMode) {
    folder.addQuestions(2);
    // Only inserts are refused, so the failure comes from the table itself, after the texts have
    // passed the length check.
    folder.refuseWrites(QStringLiteral("BEFORE INSERT"), QStringLiteral("test"),
                        QStringLiteral("таблица заблокирована"));
    start();
    add();
    fillEditor(QStringLiteral("Новый"), typedAnswers, QStringLiteral("B"));
    apply();
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("таблица заблокирована")));
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(mode(), QStringLiteral("1"));
    EXPECT_FALSE(questions().isInserting()) << "no record is left started for a later move to write";
    EXPECT_EQ(model().rowCount(), 2);

    folder.stopRefusing();
    // A move posts whatever is pending. If the failed insert had been left started, it would be
    // written here and the apply below would add the question a second time, giving four rows
    // instead of three.
    click(bank().sBitBtn4);
    apply();
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Вопрос добавлен!")});
    EXPECT_EQ(stored().size(), 3u) << "the question is added once";
}

TEST_F(QuestionEditorTest, ClosingInAnyWayReturnsToModeZeroAndWritesNothing) {
    folder.addQuestions(2);
    start();
    const std::vector<Row> before = stored();
    change();
    editor().sEdit1->setText(QStringLiteral("Другой ответ"));
    // The editor's other button closes without writing. The changed text stays in the control but
    // is overwritten when the editor is next opened for a record.
    click(editor().sBitBtn1);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(mode(), QStringLiteral("0"));
    EXPECT_EQ(editor().sEdit1->text(), QStringLiteral("Другой ответ")) << "the controls keep their texts";
    EXPECT_EQ(stored(), before);
    change();
    EXPECT_EQ(editor().sEdit1->text(), QStringLiteral("Вопрос 1 a")) << "refilled from the record";

    add();
    editor().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(mode(), QStringLiteral("0"));

    // Opened without "add" or "change", the editor is still in mode 0.
    editor().show();
    apply();
    EXPECT_FALSE(editor().isVisible()) << "in mode 0 Применить only closes";
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_EQ(stored(), before);
}

TEST_F(QuestionEditorTest, EnterInAnEditOrTheComboBoxApplies_InTheMemoItStartsALine) {
    start();
    add();
    editor().sMemo1->setFocus();
    program->pressKey(editor().sMemo1, Qt::Key_Return);
    EXPECT_TRUE(editor().isVisible());
    // One line break makes two empty lines, and the editor staying open shows that Enter did not
    // apply.
    EXPECT_EQ(editor().sMemo1->toPlainText(), QStringLiteral("\n"));
    program->type(editor().sEdit2, QStringLiteral("Ответ"));
    program->pressKey(editor().sEdit2, Qt::Key_Return);
    EXPECT_FALSE(editor().isVisible());
    // Nothing but the line break and answer B was entered, and the record is still accepted.
    EXPECT_EQ(stored().size(), 1u);

    add();
    editor().sComboBox1->setFocus();
    program->pressKey(editor().sComboBox1, Qt::Key_Return);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(QuestionEditorTest, AQuestionAddedHereIsNotSeenByTheTestingWindow) {
    folder.addQuestions(2);
    start();
    add();
    fillEditor(QStringLiteral("Новый вопрос"), typedAnswers, QStringLiteral("A"));
    apply();
    EXPECT_EQ(stored().size(), 3u);
    // The testing window has a cursor of its own on the questions. The file already holds three
    // records while this cursor still counts two, so a question added during the run does not
    // reach it.
    TableCursor& testing = windows().Form8->ADOTable1;
    EXPECT_FALSE(testing.locate(QStringLiteral("vopros"), QStringLiteral("Новый вопрос")));
    EXPECT_EQ(testing.recordCount(), 2);
}

} // namespace
