/*
 * Lays out the result of an attempt and leads back to Form1. The value labels start at "0";
 * TForm8::FormClose shows the window and then fills in labels and names. No scoring happens here,
 * but the labels also carry data: TForm8 reads their text back for the grade and the summary.
 */
#include "windows/Unit9.h"

#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit1.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm9::TForm9(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form9"), QStringLiteral("Резултат"), QSize(305, 220))
    , program(owner) {}

void TForm9::buildControls() {
    createControls();
    placeControls();
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm9::sBitBtn2Click);
}

void TForm9::createControls() {
    sLabelFX8 = makeLabel("sLabelFX8", QStringLiteral("Группа"));
    sEdit1 = makeEdit("sEdit1", sLabelFX8, true);
    sLabelFX10 = makeLabel("sLabelFX10", QStringLiteral("Фамилия"));
    sEdit2 = makeEdit("sEdit2", sLabelFX10, true);
    sLabelFX11 = makeLabel("sLabelFX11", QStringLiteral("Имя"));
    sEdit3 = makeEdit("sEdit3", sLabelFX11, true);
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Вы набрали:"), true);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("0"), true);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("балллов"), true);
    sLabelFX5 = makeLabel("sLabelFX5", QStringLiteral("Оценка:"), true);
    sLabelFX6 = makeLabel("sLabelFX6", QStringLiteral("0"), true);
    sLabelFX4 = makeLabel("sLabelFX4", QStringLiteral("процентов:"), true);
    // Holds the bare number, with the sign in sLabelFX9: TForm8 parses this text as an integer for
    // the grade and copies it into the summary, where "75%" would differ from "75".
    sLabelFX7 = makeLabel("sLabelFX7", QStringLiteral("0"), true);
    sLabelFX9 = makeLabel("sLabelFX9", QStringLiteral("%"), true);
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Выйти"));
    setDefaultButton(sBitBtn2);
}

void TForm9::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX8, 0, 0);
    layout->addWidget(sEdit1, 0, 1, 1, 3);
    layout->addWidget(sLabelFX10, 1, 0);
    layout->addWidget(sEdit2, 1, 1, 1, 3);
    layout->addWidget(sLabelFX11, 2, 0);
    layout->addWidget(sEdit3, 2, 1, 1, 3);
    layout->addWidget(sLabelFX1, 3, 0);
    layout->addWidget(sLabelFX2, 3, 1);
    layout->addWidget(sLabelFX3, 3, 2);
    layout->addWidget(sLabelFX5, 4, 0);
    layout->addWidget(sLabelFX6, 4, 1);
    layout->addWidget(sLabelFX4, 5, 0);
    layout->addWidget(sLabelFX7, 5, 1);
    layout->addWidget(sLabelFX9, 5, 2);
    layout->addWidget(sBitBtn2, 6, 1, 1, 3, Qt::AlignRight);
    // Column 3 takes the spare width, so a value in column 1 stays next to its unit in column 2
    // while the edits, spanning columns 1 to 3, still grow.
    layout->setColumnStretch(3, 1);
}

void TForm9::sBitBtn2Click() {
    close();
    program.Form1->show();
}

// Closing from the title bar does not click "Выйти", so Form1 has to be shown from here as well.
void TForm9::titleBarClosed() {
    program.Form1->show();
}
