/*
 * Adds or changes one question, with the hidden Label1 deciding what the apply button does.
 * typedQuestion turns the controls into pairs of field and text; fitsItsFields checks those pairs
 * before the cursor enters insert or edit, and postQuestion writes the same pairs. FormClose puts
 * the mode back to "0", so it has to be set again before each use.
 */
#include "windows/Unit12.h"

#include "course/QuestionFields.h"
#include "platform/Services.h"
#include "windows/FormRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Serves three purposes: the choices of the combo box, the letters sComboBox1Change accepts, and
// the field names of the answers. The order must match answerEdits, which is paired with it by
// index.
const QStringList rightLetters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D"), QStringLiteral("E")};
} // namespace

TForm12::TForm12(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form12"), QStringLiteral("Добавить\\Изменить вопрос"), QSize(457, 332))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , DataSource1(ADOTable1, QuestionFields::gridColumns())
    , program(owner) {
    // Gives the data source the same check that fitsItsFields applies, so text entered through
    // either is held to one rule.
    DataSource1.setTextCheck(&QuestionFields::refusal);
}

void TForm12::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm12::createControls() {
    questionLabel = makeLabel("questionLabel", QStringLiteral("Вопрос"), true);
    sMemo1 = makeMemo("sMemo1", questionLabel);
    // Enter starts a new line in the question; Tab goes on to the answers.
    sMemo1->setTabChangesFocus(true);
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("A"), true);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("B"), true);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("C"), true);
    sLabelFX4 = makeLabel("sLabelFX4", QStringLiteral("D"), true);
    sLabelFX5 = makeLabel("sLabelFX5", QStringLiteral("E"), true);
    sEdit1 = makeEdit("sEdit1", sLabelFX1);
    sEdit2 = makeEdit("sEdit2", sLabelFX2);
    sEdit3 = makeEdit("sEdit3", sLabelFX3);
    sEdit4 = makeEdit("sEdit4", sLabelFX4);
    sEdit5 = makeEdit("sEdit5", sLabelFX5);
    sLabelFX6 = makeLabel("sLabelFX6", QStringLiteral("Правильный ответ"), true);
    sComboBox1 = makeComboBox("sComboBox1", rightLetters, sLabelFX6);
    sComboBox1->setEditText(QStringLiteral("A"));
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Закрыть"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Применить"));
    setDefaultButton(sBitBtn2);
    // Starts in mode "0", in which the apply button writes nothing and only closes the window.
    Label1 = makeLabel("Label1", QStringLiteral("0"));
    Label1->hide();
}

void TForm12::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(questionLabel, 0, 0, 1, 2);
    layout->addWidget(sMemo1, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
    const std::array<QLabel*, 5> labels = {sLabelFX1, sLabelFX2, sLabelFX3, sLabelFX4, sLabelFX5};
    // Answer i goes to row i + 2, below the question's label and memo: A lands in row 2 and E in
    // row 6. That is why the right answer takes row 7 and the buttons row 8.
    for (int i = 0; i < 5; ++i) {
        layout->addWidget(labels[size_t(i)], i + 2, 0);
        layout->addWidget(answerEdits()[size_t(i)], i + 2, 1);
    }
    layout->addWidget(sLabelFX6, 7, 0);
    auto* answer = new QHBoxLayout;
    answer->addWidget(sComboBox1);
    answer->addStretch(1);
    layout->addLayout(answer, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    layout->addLayout(buttons, 8, 0, 1, 2);

    QWidget::setTabOrder(sMemo1, sEdit1);
    QWidget::setTabOrder(sEdit1, sEdit2);
    QWidget::setTabOrder(sEdit2, sEdit3);
    QWidget::setTabOrder(sEdit3, sEdit4);
    QWidget::setTabOrder(sEdit4, sEdit5);
    QWidget::setTabOrder(sEdit5, sComboBox1);
    // Tab reaches the apply button before the close button, although close stands to the left of
    // it.
    QWidget::setTabOrder(sComboBox1, sBitBtn2);
    QWidget::setTabOrder(sBitBtn2, sBitBtn1);
}

void TForm12::connectHandlers() {
    makeCloseButton(sBitBtn1);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm12::sBitBtn2Click);
    // Only the user's changes are checked, typed or chosen from the list; a text set from code is not.
    connectHandler(sComboBox1->lineEdit(), &QLineEdit::textEdited, &TForm12::sComboBox1Change);
    connectHandler(sComboBox1, &QComboBox::activated, &TForm12::sComboBox1Change);
}

// Index i joins a letter to its edit: for i = 2 the field "C" gets the text of sEdit3. Checking
// and writing both use this list, so a field added here is covered by both.
std::vector<std::pair<QString, QString>> TForm12::typedQuestion() const {
    std::vector<std::pair<QString, QString>> question{{QStringLiteral("vopros"), sMemo1->toPlainText()}};
    for (int i = 0; i < 5; ++i) {
        question.emplace_back(rightLetters[i], answerEdits()[size_t(i)]->text());
    }
    question.emplace_back(QStringLiteral("otvet"), sComboBox1->currentText());
    return question;
}

// An empty refusal means the text is accepted. The check stops at the first field refused, so the
// user sees one message at a time.
bool TForm12::fitsItsFields() {
    for (const auto& [field, text] : typedQuestion()) {
        if (const QString refusal = QuestionFields::refusal(field, text); !refusal.isEmpty()) {
            services.messageBox(refusal);
            return false;
        }
    }
    return true;
}

// The cursor must already be in insert or edit, which sBitBtn2Click sees to; that choice alone
// decides whether a record is added or the current one changed.
void TForm12::postQuestion() {
    ADOTable1.fillAndPost([this] {
        for (const auto& [field, text] : typedQuestion()) {
            ADOTable1.setFieldText(field, text);
        }
    });
}

// The check comes before insert or edit, so a refused text leaves the cursor as it was and the
// window open, with the typed question and the mode kept for another try.
void TForm12::sBitBtn2Click() {
    if (Label1->text() == QLatin1String("1")) {
        if (!fitsItsFields()) {
            return;
        }
        ADOTable1.insert();
        postQuestion();
        services.messageBox(QStringLiteral("Вопрос добавлен!"));
    } else if (Label1->text() == QLatin1String("2")) {
        if (!fitsItsFields()) {
            return;
        }
        ADOTable1.edit();
        postQuestion();
        services.messageBox(QStringLiteral("Вопрос изменен!"));
    }
    close();
}

// The match is exact: a lower-case "b" or an emptied edit is refused and replaced by "A". Setting
// the text from code does not emit textEdited, so the correction does not call this handler again.
void TForm12::sComboBox1Change() {
    if (rightLetters.contains(sComboBox1->currentText())) {
        return;
    }
    services.messageBox(QStringLiteral("Такого варианта нету"));
    sComboBox1->setEditText(QStringLiteral("A"));
}

// Ends the mode with the window, so an earlier add or change cannot carry over to the next
// opening.
void TForm12::FormClose() {
    Label1->setText(QStringLiteral("0"));
}
