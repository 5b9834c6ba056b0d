#include "tests/windows/QuestionBank.h"

namespace {

class QuestionSearchTest : public QuestionBank {
protected:
    void addBank(const QStringList& texts) {
        for (const QString& text : texts) {
            folder.addQuestion(text);
        }
    }
    void find(const QString& text) {
        search().sEdit1->setText(text);
        click(search().sBitBtn1);
    }
    // A step of a search session: a button of the bank window pressed first (or none), the text
    // looked for, and the row the grid shows afterwards.
    struct Step {
        QPushButton* before;
        QString text;
        int row;
    };
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.text.toStdString());
            if (step.before) {
                click(step.before);
            }
            find(step.text);
            EXPECT_EQ(currentRow(), step.row);
            EXPECT_EQ(currentQuestion(), cell(step.row, 0)) << "the grid shows the cursor's record";
        }
        EXPECT_TRUE(services().messages.isEmpty()) << "no message in any case";
        EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(QuestionSearchTest, FindsByTheBeginningAndOtherwiseGoesWhereTheSearchStoodLast) {
    addBank(
        {QStringLiteral("Первый вопрос"), QStringLiteral("Второй вопрос"), QStringLiteral("Третий вопрос")});
    start();
    click(bank().sBitBtn1);
    EXPECT_TRUE(search().isVisible());
    EXPECT_EQ(search().windowTitle(), QStringLiteral("Поиск"));
    EXPECT_TRUE(bank().isVisible()) << "beside the bank window";
    run({
        {bank().sBitBtn5, QStringLiteral("Нет такого"), 0}, // the first question after start-up
        {nullptr, QStringLiteral("Вто"), 1},
        {bank().sBitBtn5, QStringLiteral("Нет такого"), 1}, // the question found last
        {bank().sBitBtn2, QStringLiteral("третий"), 1},     // letter case counts
        {nullptr, QStringLiteral("Третий вопрос"), 2},      // the whole text is a beginning too
        {nullptr, QStringLiteral("Третий вопрос?"), 2},
    });
}

TEST_F(QuestionSearchTest, TheSearchSeesTheBankAsItWasAtStartUp) {
    addBank(
        {QStringLiteral("Первый вопрос"), QStringLiteral("Второй вопрос"), QStringLiteral("Третий вопрос")});
    start();
    click(bank().sBitBtn6);
    editor().sMemo1->setPlainText(QStringLiteral("Новый вопрос"));
    click(editor().sBitBtn2);
    click(bank().sBitBtn2);
    click(bank().sBitBtn4);
    click(bank().sBitBtn7);
    editor().sMemo1->setPlainText(QStringLiteral("Изменённый вопрос"));
    click(editor().sBitBtn2);
    services().messages.clear();
    click(bank().sBitBtn5);
    click(bank().sBitBtn3);
    click(bank().sBitBtn8); // "Третий вопрос" is deleted
    ASSERT_EQ(model().rowCount(), 3);
    ASSERT_EQ(cell(1, 0), QStringLiteral("Изменённый вопрос"));
    ASSERT_EQ(cell(2, 0), QStringLiteral("Новый вопрос"));
    ASSERT_EQ(currentRow(), 2);

    run({
        {nullptr, QStringLiteral("Новый"), 0}, // added in this run: not found, the search stood on the first
        {bank().sBitBtn5, QStringLiteral("Изменённый"), 0}, // changed: its new text is not found
        {bank().sBitBtn5, QStringLiteral("Второй"), 2},     // its old text is, and the grid does not move
        {bank().sBitBtn2, QStringLiteral("Третий"), 0},     // deleted: still found, the grid does not move
    });
}

TEST_F(QuestionSearchTest, TheFirstOfTwoEqualQuestionsAndAnEmptyTextOnlyForAnEmptyQuestion) {
    addBank({QStringLiteral("Дубль"), QString(), QStringLiteral("Другой"), QStringLiteral("Дубль")});
    start();
    click(bank().sBitBtn1);
    run({
        {bank().sBitBtn5, QStringLiteral("Дуб"), 0},
        {bank().sBitBtn5, QString(), 1},
        {bank().sBitBtn5, QStringLiteral("Др"), 2},
    });
    search().sEdit1->setText(QStringLiteral("Дубль"));
    search().sEdit1->setFocus();
    program->pressKey(search().sEdit1, Qt::Key_Return);
    EXPECT_EQ(currentRow(), 0) << "Enter searches";
}

TEST_F(QuestionSearchTest, AnEmptyTextWithNoEmptyQuestionGoesWhereTheSearchStood) {
    addBank({QStringLiteral("Первый вопрос"), QStringLiteral("Второй вопрос")});
    start();
    run({
        {nullptr, QStringLiteral("Второй"), 1},
        {bank().sBitBtn2, QString(), 1},
    });
}

} // namespace
