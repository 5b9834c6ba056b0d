#include "Unit11.h"

#include "FormRegistry.h"
#include "platform/ui/Controls.h"

#include <QVBoxLayout>

TForm11::TForm11(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form11"), QStringLiteral("Результаты"), QSize(545, 292))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("vremen"))
    , ADOTable2(ADOConnection1, QStringLiteral("test"))
    , program(owner) {
    sListBox1 = makeListBox("sListBox1");
    auto* layout = new QVBoxLayout(client());
    layout->addWidget(sListBox1);
    connectHandler(sListBox1, &ListBox::userClicked, &TForm11::sListBox1Click);
}

void TForm11::sListBox1Click() {}
