#include "windows/Unit10.h"

#include "course/Grading.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit1.h"
#include "windows/Unit8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm10::TForm10(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form10"), QStringLiteral("Мини регистрация"), QSize(281, 148))
    , program(owner) {}

void TForm10::buildControls() {
    createControls();
    placeControls();
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm10::sBitBtn1Click);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm10::sBitBtn2Click);
}

void TForm10::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Группа"));
    sEdit1 = makeNameEdit("sEdit1", sLabelFX1);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("Фамилия *"));
    sEdit2 = makeNameEdit("sEdit2", sLabelFX2);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("Имя *"));
    sEdit3 = makeNameEdit("sEdit3", sLabelFX3);
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Отмена"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Начать"));
    setCancelButton(sBitBtn1);
    setDefaultButton(sBitBtn2);
}

void TForm10::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX1, 0, 0);
    layout->addWidget(sEdit1, 0, 1);
    layout->addWidget(sLabelFX2, 1, 0);
    layout->addWidget(sEdit2, 1, 1);
    layout->addWidget(sLabelFX3, 2, 0);
    layout->addWidget(sEdit3, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    layout->addLayout(buttons, 3, 0, 1, 2);
}

void TForm10::sBitBtn2Click() {
    if (sEdit2->text().isEmpty() || sEdit3->text().isEmpty()) {
        services.messageBox(QStringLiteral("Вы незаполнили обязательные поля!"));
        return;
    }
    TForm8& testing = *program.Form8;
    testing.sEdit1->setText(sEdit1->text());
    testing.sEdit2->setText(sEdit2->text());
    testing.sEdit3->setText(sEdit3->text());
    for (PressButton* button : testing.questionButtons) {
        setBold(button, false);
    }
    testing.show();
    drawQuestions();
    testing.Label2->setText(QStringLiteral("0"));
    testing.sBitBtnClick(1);
    close();
}

void TForm10::drawQuestions() {
    TableCursor& questions = program.Form8->ADOTable1;
    ListBox& drawn = *program.Form8->ListBox1;
    // The count of the questions is not needed: the draw picks uniformly among the ids of the
    // questions that exist, which reaches every question and names only real ones even when
    // deletions left gaps in the numbering, and it looks up a few ids instead of reading the bank.
    questions.last();
    random.reseed(services.clockTicks());
    const auto uniform = [this](qint64 lowest, qint64 highest) { return random.between(lowest, highest); };
    drawn.clear();
    for (int entry = 0; entry < Grading::questionCount; ++entry) {
        const qint64 id = questions.randomRowid(uniform);
        // An empty bank draws forty "1", as the count of an empty table is 1.
        drawn.addItem(QString::number(id == 0 ? 1 : id));
    }
}

void TForm10::FormClose() {
    sEdit1->clear();
    sEdit2->clear();
    sEdit3->clear();
    // The next test taker starts typing at the group again, not where the last one stopped.
    sEdit1->setFocus();
}

void TForm10::sBitBtn1Click() {
    close();
    program.Form1->show();
}

void TForm10::titleBarClosed() {
    program.Form1->show();
}
