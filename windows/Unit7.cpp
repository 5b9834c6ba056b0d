#include "windows/Unit7.h"

#include "core/WorkingDirectoryLayout.h"
#include "platform/Services.h"
#include "windows/FormRegistry.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TForm7::TForm7(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form7"), QStringLiteral("Сохранение"), QSize(196, 92))
    , program(owner) {}

void TForm7::buildControls() {
    createControls();
    placeControls();
    makeCloseButton(sBitBtn1);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm7::sBitBtn2Click);
}

void TForm7::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Данные были изменены \nхотите создать копию"), true);
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Нет"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Да"));
    setDefaultButton(sBitBtn2);
    setTabOrder(sBitBtn1, sBitBtn2);
}

void TForm7::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX1, 0, 0, 1, 2, Qt::AlignCenter);
    layout->addWidget(sBitBtn1, 1, 0);
    layout->addWidget(sBitBtn2, 1, 1);
}

void TForm7::sBitBtn2Click() {
    close();
    startBackupCommand(services);
}

void startBackupCommand(Services& services) {
    // A course moved in from elsewhere may lack the script; the user must not believe a copy was made.
    if (!services.startProgram(backupScriptName)) {
        services.messageBox(QStringLiteral("В папке курса нет %1: копию можно сделать "
                                           "командой larventa-setup backup \"%2\".")
                                .arg(backupScriptName, QDir::toNativeSeparators(QDir::currentPath())));
    }
}
