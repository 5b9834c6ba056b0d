#include "Unit9.h"

#include "Unit1.h"
#include "app/Program.h"
#include "platform/ui/Controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm9::TForm9(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form9"), QStringLiteral("Резултат"), QSize(305, 220))
    , program(owner) {
    createControls();
    placeControls();
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm9::sBitBtn2Click);
}

void TForm9::createControls() {
    const auto label = [this](const char* name, const QString& caption, bool bold) {
        auto* created = new QLabel(caption, client());
        created->setObjectName(QLatin1String(name));
        setBold(created, bold);
        return created;
    };
    const auto readOnlyEdit = [this](const char* name) {
        auto* edit = new QLineEdit(client());
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        return edit;
    };
    sLabelFX8 = label("sLabelFX8", QStringLiteral("Группа"), false);
    sEdit1 = readOnlyEdit("sEdit1");
    sLabelFX10 = label("sLabelFX10", QStringLiteral("Фамилия"), false);
    sEdit2 = readOnlyEdit("sEdit2");
    sLabelFX11 = label("sLabelFX11", QStringLiteral("Имя"), false);
    sEdit3 = readOnlyEdit("sEdit3");
    sLabelFX1 = label("sLabelFX1", QStringLiteral("Вы набрали:"), true);
    sLabelFX2 = label("sLabelFX2", QStringLiteral("0"), true);
    sLabelFX3 = label("sLabelFX3", QStringLiteral("балллов"), true);
    sLabelFX5 = label("sLabelFX5", QStringLiteral("Оценка:"), true);
    sLabelFX6 = label("sLabelFX6", QStringLiteral("0"), true);
    sLabelFX4 = label("sLabelFX4", QStringLiteral("процентов:"), true);
    sLabelFX7 = label("sLabelFX7", QStringLiteral("0"), true);
    sLabelFX9 = label("sLabelFX9", QStringLiteral("%"), true);
    sBitBtn2 = new QPushButton(QStringLiteral("Выйти"), client());
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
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
    layout->setColumnStretch(3, 1);
}

void TForm9::sBitBtn2Click() {
    close();
    program.Form1->show();
}

void TForm9::titleBarClosed() {
    program.Form1->show();
}
