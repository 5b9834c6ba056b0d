/*
 * Checks the bank window's grid and buttons against the question table: what is displayed, how the
 * cursor moves, and when an edit in place reaches the file. A typed text goes from the cell's
 * editor through the model to the question cursor, where it stays pending until the row is left or
 * the window closes. The tests tell these stages apart by asking isEditing() for the pending
 * change and stored() for what the file holds. Rows from stored() begin with the id, which the
 * grid leaves out, so grid column n is stored column n + 1.
 */
#include "tests/windows/QuestionBank.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWindow>

namespace {

// Adds editing in place and key presses on the grid to the shared fixture. Both set the focus to
// the grid first, since a click on a button may have left it elsewhere.
class QuestionBankTest : public QuestionBank {
protected:
    // Types into the current cell of the grid and presses Enter, as a user edits in place.
    void typeIntoCell(int row, int column, const QString& text) {
        grid().setFocus();
        grid().setCurrentIndex(model().index(row, column));
        // The first key opens the cell's editor, which takes the rest.
        for (const QChar character : text) {
            // The focus is asked for again at each character: the first one goes to the grid and
            // opens the cell's editor, which then holds the focus. Sending all of them to the grid
            // would bypass that editor.
            QWidget* focused = QApplication::focusWidget();
            RunningProgram::typeText(focused ? focused : &grid(), character);
        }
        RunningProgram::settle();
        // Enter goes to the cell's editor and hands the text to the model. It does not write the
        // record; that waits until the row is left.
        program->pressKey(QApplication::focusWidget(), Qt::Key_Return);
    }
    void key(Qt::Key pressed) {
        grid().setFocus();
        program->pressKey(&grid(), pressed);
    }
};

// Deleting id 2 leaves a gap, so row 1 holds question 3. A grid that took row numbers for ids
// would fail here.
TEST_F(QuestionBankTest, TheGridShowsTheQuestionCursorRowByRowWithoutItsId) {
    folder.addQuestions(3);
    folder.execute(QStringLiteral("DELETE FROM test WHERE id = 2"));
    folder.addQuestion(QStringLiteral("Четвёртый"), QStringLiteral("D"));
    start();
    EXPECT_TRUE(bank().isVisible());
    EXPECT_EQ(bank().windowTitle(), QStringLiteral("Тесты"));
    QStringList titles;
    for (int column = 0; column < model().columnCount(); ++column) {
        titles << model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Вопрос"), QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                                   QStringLiteral("Правильный ответ")}));
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Вопрос 1"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Вопрос 3"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Четвёртый"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Вопрос 3 c"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("D"));
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(QuestionBankTest, TheQuestionTakesTheSpareWidthTheLetterFitsItsTitleAndCellsShowTheirWholeText) {
    const QString longQuestion = QStringLiteral("Какое из перечисленных устройств относится к устройствам "
                                                "ввода информации в персональном компьютере?");
    folder.addQuestion(longQuestion, QStringLiteral("B"));
    start();
    QHeaderView& header = *grid().horizontalHeader();
    // Taken before any resizing, as the width the last column must keep at both window widths.
    const int title = header.sectionSizeHint(6);
    for (const int width : {bank().width(), 1200}) {
        bank().resize(width, bank().height());
        RunningProgram::settle();
        const int room = grid().viewport()->width();
        int others = 0;
        for (int column = 1; column <= 6; ++column) {
            others += grid().columnWidth(column);
        }
        EXPECT_EQ(grid().columnWidth(6), title) << width << ": «Правильный ответ» fits its title";
        // An upper bound as well: the column holds one letter and must not grow to twice its
        // title's text.
        EXPECT_LT(grid().columnWidth(6),
                  2 * QFontMetrics(header.font()).horizontalAdvance(QStringLiteral("Правильный ответ")))
            << width;
        EXPECT_GE(grid().columnWidth(0), 220) << width;
        for (int column = 1; column <= 5; ++column) {
            EXPECT_GT(grid().columnWidth(0), 2 * grid().columnWidth(column)) << width << " " << column;
        }
        // The columns can fill the viewport exactly only if more than the question's least width
        // of 220 is left over. In a narrower window the question keeps at least 220, and the sum
        // may exceed the viewport.
        if (room > others + 220) {
            EXPECT_EQ(grid().columnWidth(0) + others, room) << width << ": the question takes the rest";
        }
    }
    EXPECT_GT(grid().columnWidth(0), 600) << "at 1,200 pixels";
    // The tooltip gives the whole text of a cell, also where the column is too narrow for it.
    EXPECT_EQ(model().index(0, 0).data(Qt::ToolTipRole).toString(), longQuestion);
    EXPECT_EQ(model().index(0, 2).data(Qt::ToolTipRole).toString(), cell(0, 2));
    EXPECT_EQ(model().index(0, 6).data(Qt::ToolTipRole).toString(), QStringLiteral("B"));
}

TEST_F(QuestionBankTest, TheButtonsMoveTheCursorTheGridShows) {
    folder.addQuestions(4);
    start();
    // The steps run one after another on the same cursor, so each expected row depends on the one
    // before: 0, 1, 2, 1, 3, 3, 0. Question numbers start at 1, hence row + 1 below.
    struct Step {
        QPushButton* button;
        int row;
    } steps[] = {
        {bank().sBitBtn3, 0}, // "Назад" on the first row stays
        {bank().sBitBtn4, 1}, {bank().sBitBtn4, 2}, {bank().sBitBtn3, 1}, {bank().sBitBtn5, 3}, // "Вконец"
        {bank().sBitBtn4, 3}, // "Следующая" on the last row stays
        {bank().sBitBtn2, 0}, // "Вначало"
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button->text().toStdString());
        click(step.button);
        EXPECT_EQ(currentRow(), step.row);
        EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос %1").arg(step.row + 1));
    }
    // The steps ended on row 0, so reaching question 3 can only come from this click. The Up key
    // then leads from row 2 to row 1.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(model().index(2, 1)).center());
    RunningProgram::settle();
    EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос 3")) << "a click in the grid moves the cursor";
    key(Qt::Key_Up);
    EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос 2"));
    EXPECT_TRUE(services().errors.isEmpty());
}

TEST_F(QuestionBankTest, AChangeTypedInPlaceIsPostedWhenTheRowMoves) {
    folder.addQuestions(3);
    start();
    struct Case {
        const char* name;
        // Stored as a function because the move must happen after the typing, between the two
        // looks at the file.
        std::function<void()> move;
        int rowAfter;
    } cases[] = {
        {"by a button", [this] { click(bank().sBitBtn4); }, 1},
        {"by the grid", [this] { key(Qt::Key_Down); }, 1},
        {"by the search",
         [this] {
             search().sEdit1->setText(QStringLiteral("Вопрос 3"));
             click(search().sBitBtn1);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program, so each goes back to the first row, where the edit is made.
        click(bank().sBitBtn2);
        // Read again in each case, because the case before has already changed this answer. Index
        // 3 is answer B, grid column 2.
        const QString before = stored()[0][3];
        typeIntoCell(0, 2, QStringLiteral("Ответ ") + QString::fromUtf8(c.name));
        EXPECT_TRUE(questions().isEditing()) << "typing started a change";
        EXPECT_EQ(stored()[0][3], before) << "not written yet";
        c.move();
        EXPECT_FALSE(questions().isEditing());
        EXPECT_EQ(stored()[0][3], QStringLiteral("Ответ ") + QString::fromUtf8(c.name));
        EXPECT_EQ(currentRow(), c.rowAfter);
    }
    // Leaving the row by the Down key must not append a record while there is a row below.
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionBankTest, ClosingTheWindowPostsAChangeTypedInPlace) {
    folder.addQuestions(2);
    start();
    typeIntoCell(1, 1, QStringLiteral("Исправленный ответ"));
    ASSERT_TRUE(questions().isEditing());
    bank().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_FALSE(bank().isVisible());
    EXPECT_FALSE(questions().isEditing());
    EXPECT_EQ(stored()[1][2], QStringLiteral("Исправленный ответ"));

    // A cell still being typed into is handed over first.
    bank().show();
    grid().setFocus();
    grid().setCurrentIndex(model().index(0, 1));
    // No Enter this time: the text is still in the cell's editor and the cursor knows nothing of
    // it. Closing therefore has to take two steps, handing the cell over and then posting the
    // record; posting alone would lose the "Z".
    RunningProgram::typeText(&grid(), QStringLiteral("Z"));
    RunningProgram::settle();
    ASSERT_FALSE(questions().isEditing()) << "the cell is still being typed into";
    bank().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_EQ(stored()[0][2], QStringLiteral("Z"));
    EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionBankTest, AChangeTheBaseRefusesAtCloseIsKeptOrDroppedAsTheUserAnswers) {
    folder.addQuestions(2);
    const std::vector<Row> before = stored();
    // As a base another program holds locked: every change of the table is refused.
    folder.refuseWrites(QStringLiteral("BEFORE UPDATE"), QStringLiteral("test"),
                        QStringLiteral("database is locked"));
    start();
    typeIntoCell(1, 1, QStringLiteral("Исправленный ответ"));
    ASSERT_TRUE(questions().isEditing());
    const QString asked = QStringLiteral("Изменения не сохранены. Закрыть без сохранения?");

    // «Нет» (the recording side's answer when told none) keeps the window and the change.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Each attempt tries to post, shows one more error and asks once more, so after the second
        // there are two of each. The pending change must survive the first refusal for the second
        // to be the same.
        bank().windowHandle()->close();
        RunningProgram::settle();
        EXPECT_TRUE(bank().isVisible()) << attempt;
        EXPECT_TRUE(questions().isEditing()) << attempt;
        EXPECT_EQ(cell(1, 1), QStringLiteral("Исправленный ответ")) << attempt;
        EXPECT_EQ(services().errors.size(), attempt) << "the reason is shown";
        EXPECT_EQ(services().questions, QStringList(attempt, asked));
    }

    services().setNextAnswer(true);
    bank().windowHandle()->close();
    RunningProgram::settle();
    EXPECT_FALSE(bank().isVisible()) << "«Да» closes";
    EXPECT_FALSE(questions().isEditing()) << "and drops the change";
    EXPECT_EQ(services().questions.size(), 3);
    EXPECT_EQ(services().errors.size(), 3) << "each close tries to save first";

    // The table accepts writes again before the window is reopened, so a change that was not
    // really dropped could now get into the file and would be noticed.
    folder.stopRefusing();
    program->trigger(windows().Form1->N6);
    EXPECT_EQ(cell(1, 1), before[1][2]) << "the grid shows what is stored";
    // Moving the cursor posts whatever is pending, so these two moves would bring out a leftover
    // change.
    questions().first();
    questions().last();
    EXPECT_EQ(stored(), before) << "nothing is written later behind the user's back";
    EXPECT_EQ(services().errors.size(), 3) << services().errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionBankTest, ANewRowAppendedInTheGridBecomesAQuestion) {
    folder.addQuestions(2);
    start();
    click(bank().sBitBtn5);
    // Down on the last row starts a new record. It counts as a row in the grid at once, although
    // the file still holds two.
    key(Qt::Key_Down);
    EXPECT_TRUE(questions().isInserting());
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(currentRow(), 2);
    typeIntoCell(2, 0, QStringLiteral("Новый вопрос из таблицы"));
    // Both cells belong to the same pending record, which is written once, when the click below
    // leaves the row.
    typeIntoCell(2, 6, QStringLiteral("E"));
    click(bank().sBitBtn2);
    ASSERT_EQ(stored().size(), 3u);
    EXPECT_EQ(stored()[2][1], QStringLiteral("Новый вопрос из таблицы"));
    EXPECT_EQ(stored()[2][7], QStringLiteral("E"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Новый вопрос из таблицы"));
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(QuestionBankTest, DeleteRemovesTheCurrentRowAndTheFollowingOrTheNewLastBecomesCurrent) {
    folder.addQuestions(4);
    start();
    // The cursor goes to question 2. Deleting it leaves 1, 3 and 4 with row 1 current, which is
    // question 3. Deleting the last row then leaves 1 and 3, and the cursor steps back to row 1.
    click(bank().sBitBtn4);
    click(bank().sBitBtn8);
    EXPECT_TRUE(services().questions.isEmpty()) << "the button asks nothing";
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос 3")) << "the row below became current";

    click(bank().sBitBtn5);
    click(bank().sBitBtn8);
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос 3")) << "the new last row became current";

    // The key asks first, while the button deletes at once. Unless told otherwise the recorded
    // answer is "no", so the first press changes nothing.
    key(Qt::Key_Delete);
    EXPECT_EQ(services().questions, QStringList{QStringLiteral("Удалить запись?")}) << "the grid asks";
    EXPECT_EQ(model().rowCount(), 2) << "«Нет» keeps the row";
    services().setNextAnswer(true);
    key(Qt::Key_Delete);
    EXPECT_EQ(model().rowCount(), 1);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0][1], QStringLiteral("Вопрос 1"));
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(QuestionBankTest, DeleteOnAnEmptyBankShowsTheDatabaseErrorAndChangesNothing) {
    start();
    // There is no current record to delete, so the failure comes back as one entry in the error
    // box and the window stays usable.
    click(bank().sBitBtn8);
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("нет записей")))
        << services().errors[0].toStdString();
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(bank().isVisible());
}

TEST_F(QuestionBankTest, AnOverlongCellIsRefusedBeforePostWithAMessageAndNothingIsStarted) {
    folder.addQuestions(3);
    start();
    const std::vector<Row> before = stored();
    struct Case {
        int column;
        int length;
        QString message;
    } cases[] = {
        {0, 256, QStringLiteral("Вопрос длиннее 255 символов (256)")},
        {3, 312, QStringLiteral("Ответ C длиннее 255 символов (312)")},
        {6, 300, QStringLiteral("Правильный ответ длиннее 255 символов (300)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        services().messages.clear();
        grid().setCurrentIndex(model().index(1, c.column));
        // The cell's editor is opened directly and given its text in one go; focusWidget() is then
        // that editor, which the assertion confirms before it is used.
        grid().edit(grid().currentIndex());
        auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cellEditor, nullptr);
        // This letter takes two bytes in UTF-8, so the 256 in the message shows that characters
        // are counted, not bytes.
        cellEditor->setText(QString(c.length, QChar(u'щ')));
        program->pressKey(cellEditor, Qt::Key_Return);
        EXPECT_EQ(services().messages, QStringList{c.message});
        EXPECT_TRUE(services().errors.isEmpty()) << "not the error box";
        EXPECT_FALSE(questions().isEditing());
        EXPECT_EQ(cell(1, c.column), before[1][c.column + 1]);
        // Going down and back up would post a pending change, so an unchanged table proves that
        // none was started. It also returns to row 1 for the next case.
        click(bank().sBitBtn4);
        click(bank().sBitBtn3);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(QuestionBankTest, ABankOfManyQuestionsOpensWithAFewRowsAndTheLastButtonReachesTheEnd) {
    folder.addQuestions(3000);
    start();
    // Fewer rows than the table holds are loaded at first, so rowCount() is not the size of the
    // bank until the end has been reached.
    EXPECT_LT(model().rowCount(), 3000) << "rows come as the grid scrolls to them";
    click(bank().sBitBtn5);
    EXPECT_EQ(model().rowCount(), 3000);
    EXPECT_EQ(currentRow(), 2999);
    EXPECT_EQ(cell(2999, 0), QStringLiteral("Вопрос 3000"));
    click(bank().sBitBtn3);
    EXPECT_EQ(currentQuestion(), QStringLiteral("Вопрос 2999"));
}

} // namespace
