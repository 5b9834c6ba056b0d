/*
 * Serves two callers through one edit and a mode kept as text in Label1. A caller sets the mode
 * and shows the window; OK then searches that caller's own cursor, copies the result into its
 * controls, resets the mode and closes. The cursor stays where the search moved it, since it is
 * shared and not a copy.
 */
#include "windows/Unit4.h"

#include "windows/FormRegistry.h"
#include "windows/Unit2.h"
#include "windows/Unit5.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TForm4::TForm4(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form4"), QStringLiteral("Поиск"), QSize(329, 76))
    , program(owner) {}

void TForm4::buildControls() {
    createControls();
    placeControls();
    makeCloseButton(sBitBtn1);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm4::sBitBtn2Click);
}

void TForm4::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Пользователь"), true);
    sEdit1 = makeEdit("sEdit1", sLabelFX1);
    // "0" matches neither branch of the OK handler, so nothing is searched until a caller sets a
    // mode.
    Label1 = makeLabel("Label1", QStringLiteral("0"));
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Закрыть"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("OK"));
    setDefaultButton(sBitBtn2);
    setCancelButton(sBitBtn1);
    setTabOrder(sEdit1, sBitBtn1);
    setTabOrder(sBitBtn1, sBitBtn2);
}

void TForm4::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX1, 0, 0);
    layout->addWidget(sEdit1, 0, 1);
    layout->addWidget(Label1, 0, 2);
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width and keeps both buttons at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Kept at the width of the longer caption, so that the edit does not move when a caller sets the
    // shorter one.
    sLabelFX1->setMinimumWidth(sLabelFX1->sizeHint().width());
}

void TForm4::sBitBtn2Click() {
    if (Label1->text() == QStringLiteral("2")) {
        findAccount();
    }
    if (Label1->text() == QStringLiteral("1")) {
        findLecture();
    }
    // The reset comes after both tests, which need the caller's mode, and keeps a finished search
    // from leaving its mode behind.
    Label1->setText(QStringLiteral("0"));
    close();
}

void TForm4::findAccount() {
    TForm2& users = *program.Form2;
    TableCursor& accounts = users.ADOTable1;
    // When nothing is found, the users window keeps what its edits held, and this window still
    // closes.
    if (!accounts.locate(QStringLiteral("user"), sEdit1->text())) {
        return;
    }
    users.sEdit1->setText(accounts.fieldText(QStringLiteral("user")));
    // The stored verifier is no use in an edit, so the field is emptied, as it is after a click in
    // the users list.
    users.sEdit2->clear();
    users.sComboBox1->setCurrentText(accounts.fieldText(QStringLiteral("uroven")));
    users.sEdit4->setText(accounts.fieldText(QStringLiteral("id")));
}

void TForm4::findLecture() {
    TForm5& lectures = *program.Form5;
    if (lectures.ADOTable1.locate(QStringLiteral("lection"), sEdit1->text())) {
        // The memo receives the title as the table stores it, not as it was typed; the selection
        // in the lectures list does not change.
        lectures.sMemo1->setPlainText(lectures.ADOTable1.fieldText(QStringLiteral("lection")));
    }
}
