/*
 * Finds a question by the beginning of its text and moves the question editor's cursor to it. The
 * search runs on a cursor of this window's own, and the full text found is then looked up through
 * the other cursor, so only that text passes between the two.
 */
#include "windows/Unit14.h"

#include "windows/FormRegistry.h"
#include "windows/Unit12.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm14::TForm14(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form14"), QStringLiteral("Поиск"), QSize(385, 52))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}

void TForm14::buildControls() {
    createControls();
    placeControls();
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm14::sBitBtn1Click);
}

void TForm14::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Вопрос"), true);
    sEdit1 = makeEdit("sEdit1", sLabelFX1);
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Искать"));
    // Enter in the search text searches.
    setDefaultButton(sBitBtn1);
    closeOnEscape();
}

void TForm14::placeControls() {
    auto* layout = new QHBoxLayout(client());
    layout->addWidget(sLabelFX1);
    layout->addWidget(sEdit1, 1);
    layout->addWidget(sBitBtn1);
}

void TForm14::sBitBtn1Click() {
    // The search cursor opened at start-up: what it finds is the question as the bank held it then.
    ADOTable1.locateByBeginning(QStringLiteral("vopros"), sEdit1->text());
    const QString found = ADOTable1.fieldText(QStringLiteral("vopros"));
    // This lookup gets the whole question, not the typed part: typing "What" may find "What is a
    // byte?", and that text is passed on.
    program.Form12->ADOTable1.locate(QStringLiteral("vopros"), found);
}
