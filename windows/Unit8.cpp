#include "windows/Unit8.h"

#include "core/ShortDate.h"
#include "course/Grading.h"
#include "course/ResultFile.h"
#include "platform/Services.h"
#include "platform/os/FileError.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit9.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {
const QString letters = QStringLiteral("ABCDE");
} // namespace

TForm8::TForm8(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form8"), QStringLiteral("Тестирование"), QSize(489, 412))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("test"),
                {QStringLiteral("id"), QStringLiteral("vopros"), QStringLiteral("A"), QStringLiteral("B"),
                 QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("otvet")})
    , ResultLines(ResultFile::openLines)
    , program(owner) {}

void TForm8::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm8::createControls() {
    for (int k = 1; k <= Grading::questionCount; ++k) {
        auto* button = new PressButton(QString::number(k), client());
        button->setObjectName(QStringLiteral("sBitBtn%1").arg(k + 5));
        button->setFixedSize(24, 24);
        // Questions are moved between with the mouse or Page Up / Page Down; a clicked question button
        // keeping the focus would take Enter from "Сдать".
        button->setFocusPolicy(Qt::NoFocus);
        questionButtons[size_t(k - 1)] = button;
    }
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Группа"));
    sEdit1 = makeEdit("sEdit1", sLabelFX1, true);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("Фам"));
    sEdit2 = makeEdit("sEdit2", sLabelFX2, true);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("Имя"));
    sEdit3 = makeEdit("sEdit3", sLabelFX3, true);
    sMemo1 = makeMemo("sMemo1", nullptr, true);
    sMemo1->setAccessibleName(QStringLiteral("Вопрос"));
    sMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int m = 1; m <= 5; ++m) {
        const QByteArray name = "sSpeedButton" + QByteArray::number(m);
        QPushButton* button = makeButton(name.constData(), letters.mid(m - 1, 1));
        // Answers are chosen by mouse or by their letter keys; keeping the focus off them leaves Enter
        // for "Сдать", the default button, instead of choosing the same answer again.
        button->setFocusPolicy(Qt::NoFocus);
        answerButtons[size_t(m - 1)] = button;
    }
    Label1 = makeLabel("Label1", QStringLiteral("Отвечено"));
    Label2 = makeLabel("Label2", QStringLiteral("0"), true);
    sBitBtn46 = makeButton("sBitBtn46", QStringLiteral("Сдать"));
    sBitBtn46->setFocus();
    setDefaultButton(sBitBtn46);
    ListBox1 = makeListBox("ListBox1");
    ListBox1->hide();
    Button1 = makeButton("Button1", QStringLiteral("Button1"));
    Button1->hide();
    // Kept for the program's own use; never reached by Tab.
    for (QWidget* hidden : std::initializer_list<QWidget*>{ListBox1, Button1}) {
        hidden->setFocusPolicy(Qt::NoFocus);
    }
}

void TForm8::placeControls() {
    auto* questions = new QGridLayout;
    questions->setSpacing(0);
    for (int k = 1; k <= Grading::questionCount; ++k) {
        questions->addWidget(questionButtons[size_t(k - 1)], (k - 1) / 20, (k - 1) % 20);
    }
    auto* names = new QHBoxLayout;
    for (auto [caption, edit] : {std::pair{sLabelFX1, sEdit1}, {sLabelFX2, sEdit2}, {sLabelFX3, sEdit3}}) {
        names->addWidget(caption);
        names->addWidget(edit, 1);
    }
    auto* answers = new QHBoxLayout;
    for (QPushButton* button : answerButtons) {
        answers->addWidget(button);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(Label2);
    bottom->addStretch(1);
    bottom->addWidget(sBitBtn46);
    auto* layout = new QVBoxLayout(client());
    layout->addLayout(questions);
    layout->addLayout(names);
    layout->addWidget(sMemo1, 1);
    layout->addLayout(answers);
    layout->addLayout(bottom);
}

void TForm8::connectHandlers() {
    for (int k = 1; k <= Grading::questionCount; ++k) {
        connectHandler(questionButtons[size_t(k - 1)], &QPushButton::clicked, &TForm8::sBitBtnClick, k);
    }
    for (int m = 1; m <= 5; ++m) {
        connectHandler(answerButtons[size_t(m - 1)], &QPushButton::clicked, &TForm8::sSpeedButtonClick, m);
        // The letter keys answer as the buttons do, and Page Up / Page Down move between questions.
        auto* shortcut = new QShortcut(QKeySequence(QChar(letters[m - 1])), this);
        connect(shortcut, &QShortcut::activated, answerButtons[size_t(m - 1)], &QPushButton::click);
    }
    const auto step = [this](int by) {
        for (int k = 1; k <= Grading::questionCount; ++k) {
            if (questionButtons[size_t(k - 1)]->isPressed()) {
                const int target = k + by;
                if (target >= 1 && target <= Grading::questionCount) {
                    questionButtons[size_t(target - 1)]->click();
                }
                return;
            }
        }
    };
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            [step] { step(1); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            [step] { step(-1); });
    connectHandler(Button1, &QPushButton::clicked, &TForm8::Button1Click);
    connectHandler(sBitBtn46, &QPushButton::clicked, &TForm8::sBitBtn46Click);
}

void TForm8::sBitBtnClick(int k) {
    // The question is looked up first: where the store cannot be read (a server that has stopped), the
    // window stays on the question it shows, with its text and its chosen answer.
    ADOTable1.locate(QStringLiteral("id"), ListBox1->itemText(k - 1));
    if (Label2->text() == QStringLiteral("0")) {
        for (int line = 0; line < ResultFile::answerLines; ++line) {
            ResultLines[line].clear();
        }
    }
    const QString& answerLine = ResultLines[k - 1];
    const QString letter = AnswerLine::parse(answerLine).letter;
    if (answerLine.isEmpty()) {
        for (QPushButton* button : answerButtons) {
            setBold(button, false);
        }
    } else if (const int chosen = letter.isEmpty() ? -1 : int(letters.indexOf(letter)); chosen >= 0) {
        for (int m = 0; m < 5; ++m) {
            setBold(answerButtons[size_t(m)], m == chosen);
        }
    }
    sMemo1->clear();
    // Set as one text: appending to an empty memo would swallow an empty first line.
    QStringList question{ADOTable1.fieldText(QStringLiteral("vopros"))};
    for (const QChar answer : letters) {
        question << answer + QStringLiteral(") ") + ADOTable1.fieldText(answer);
    }
    sMemo1->setPlainText(question.join(QLatin1Char('\n')));
    for (int other = 1; other <= Grading::questionCount; ++other) {
        questionButtons[size_t(other - 1)]->setPressed(other == k);
    }
}

void TForm8::sSpeedButtonClick(int m) {
    const QString letter = letters.mid(m - 1, 1);
    const bool unanswered = std::none_of(answerButtons.begin(), answerButtons.end(),
                                         [](QPushButton* button) { return isBold(button); });
    if (unanswered) {
        Label2->setText(QString::number(labelInteger(Label2) + 1));
    }
    TakerName = sEdit2->text() + QLatin1Char(' ') + sEdit3->text();
    const QString path = ResultFile::path(TakerName);
    for (int k = 1; k <= Grading::questionCount; ++k) {
        if (questionButtons[size_t(k - 1)]->isPressed()) {
            ResultLines[k - 1] = AnswerLine::compose(ADOTable1.fieldText(QStringLiteral("id")), letter);
            setBold(questionButtons[size_t(k - 1)], true);
        }
    }
    ResultLines[ResultFile::groupLine] = sEdit1->text();
    ResultLines[ResultFile::surnameLine] = sEdit2->text();
    ResultLines[ResultFile::firstNameLine] = sEdit3->text();
    // A failed write still marks the chosen answer: the answer is counted and kept in ResultLines, so
    // choosing again must not count the question twice, and the next write that succeeds carries it.
    std::exception_ptr failure;
    try {
        ResultFile::write(path, ResultLines);
    } catch (const FileError&) {
        failure = std::current_exception();
    }
    ChosenAnswer = m;
    Button1->click();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TForm8::Button1Click() {
    if (ChosenAnswer < 1 || ChosenAnswer > 5) {
        return;
    }
    for (int m = 1; m <= 5; ++m) {
        setBold(answerButtons[size_t(m - 1)], m == ChosenAnswer);
    }
}

void TForm8::sBitBtn46Click() {
    close();
}

void TForm8::FormClose() {
    // The keys are read before anything is shown: where the store cannot be read (a server that has
    // stopped) the error box says so, and the attempt stays open to be handed in again, with no score
    // shown and no summary written.
    const int points = answerPoints();
    TForm9& score = *program.Form9;
    score.show();
    const QString path = ResultFile::path(TakerName);
    score.sLabelFX2->setText(QString::number(points));
    score.sLabelFX7->setText(QString::number(Grading::percentage(points)));
    const int percentage = labelInteger(score.sLabelFX7);
    score.sLabelFX6->setText(QString::number(Grading::grade(percentage)));
    if (Label2->text() != QStringLiteral("0")) {
        writeSummary(path);
    }
    score.sEdit1->setText(sEdit1->text());
    score.sEdit2->setText(sEdit2->text());
    score.sEdit3->setText(sEdit3->text());
}

int TForm8::answerPoints() {
    return Grading::points(ResultLines, [this](QStringView id) -> std::optional<QString> {
        // A question deleted while the attempt was open has no key: its line counts as wrong, never
        // against the key of whichever record was current.
        if (!ADOTable1.locate(QStringLiteral("id"), id.toString())) {
            return std::nullopt;
        }
        return ADOTable1.fieldText(QStringLiteral("otvet"));
    });
}

void TForm8::writeSummary(const QString& path) {
    const TForm9& score = *program.Form9;
    const QStringList summary = {score.sLabelFX2->text(), score.sLabelFX7->text(), score.sLabelFX6->text(),
                                 shortdate::text(services.today())};
    // Written whole from this attempt's own lines, never appended: see ResultFile::writeScored. When
    // even that fails, the error is shown and the attempt still ends.
    guarded([&] { ResultFile::writeScored(path, ResultLines, summary); });
}
