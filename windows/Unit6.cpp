#include "windows/Unit6.h"

#include "windows/FormRegistry.h"
#include "windows/Unit1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TForm6::TForm6(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form6"), QStringLiteral("Скины"), QSize(201, 116))
    , program(owner) {}

void TForm6::buildControls() {
    createControls();
    placeControls();
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm6::sBitBtn2Click);
}

void TForm6::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Выберите скин"), true);
    // A typed name is applied as typed; Enter adds no entry.
    sComboBox1 = makeComboBox("sComboBox1", {}, sLabelFX1);
    sComboBox1->setEditText(QStringLiteral("Выберите скин"));
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Выйти"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Применить"));
    makeCloseButton(sBitBtn1);
    setDefaultButton(sBitBtn2);
    setCancelButton(sBitBtn1);
    setTabOrder(sBitBtn1, sComboBox1);
    setTabOrder(sComboBox1, sBitBtn2);
}

void TForm6::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX1, 0, 0, 1, 2);
    layout->addWidget(sComboBox1, 1, 0, 1, 2);
    layout->addWidget(sBitBtn1, 2, 0);
    layout->addWidget(sBitBtn2, 2, 1);
}

void TForm6::FormActivate() {
    TableCursor& skins = program.Form1->ADOTable1;
    sComboBox1->clear();
    skins.first();
    // Every row once, in stored order; the cursor is left on the last one.
    QStringList names;
    if (!skins.isEmpty()) {
        do {
            names << skins.fieldText(QStringLiteral("skinname"));
            skins.next();
        } while (!skins.atEnd());
    }
    sComboBox1->addItems(names);
    skins.locate(QStringLiteral("metka"), QStringLiteral("1"));
    const QString marked = skins.fieldText(QStringLiteral("skinname"));
    // The marked entry is also the one the drop-down list opens on.
    sComboBox1->setCurrentIndex(sComboBox1->findText(marked, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    sComboBox1->setEditText(marked);
}

void TForm6::sBitBtn2Click() {
    TableCursor& skins = program.Form1->ADOTable1;
    SkinManager& skinning = program.Form1->sSkinManager1;
    // A refused write drops its change: no later move of the cursor writes it behind the user's back.
    skins.locate(QStringLiteral("metka"), QStringLiteral("1"));
    skins.edit();
    skins.fillAndPost([&] { skins.setFieldText(QStringLiteral("metka"), QString()); });
    skins.locate(QStringLiteral("skinname"), sComboBox1->currentText());
    skins.edit();
    skins.fillAndPost([&] { skins.setFieldText(QStringLiteral("metka"), QStringLiteral("1")); });
    skinning.setSkinName(sComboBox1->currentText());
    skinning.switchOn();
}
