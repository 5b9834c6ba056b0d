/*
 * Signs a teacher in with the connection and table of the users window, then opens the teacher
 * commands of the main window. The checks run in a fixed order: the server role where there is
 * one, the login, whether a password is set, and the password itself. A failed check ends the
 * handler before the main window is touched, so its commands change after a full success only.
 */
#include "windows/Unit3.h"

#include "data/PasswordVerifier.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm3::TForm3(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form3"), QStringLiteral("Идентификация"), QSize(329, 132))
    , program(owner) {}

// Placing and connecting use the controls, so creating them comes first.
void TForm3::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm3::createControls() {
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Пользователь"), true);
    sEdit1 = makeEdit("sEdit1", sLabelFX1);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("Пароль"), true);
    sEdit2 = makeEdit("sEdit2", sLabelFX2);
    showPasswordAsStars(sEdit2);
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Закрыть"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("OK"));
    setDefaultButton(sBitBtn2);
    setCancelButton(sBitBtn1);
    setTabOrder(sBitBtn1, sEdit1);
    setTabOrder(sEdit1, sEdit2);
    setTabOrder(sEdit2, sBitBtn2);
}

void TForm3::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(sLabelFX1, 0, 0);
    layout->addWidget(sEdit1, 0, 1);
    layout->addWidget(sLabelFX2, 1, 0);
    layout->addWidget(sEdit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

void TForm3::connectHandlers() {
    makeCloseButton(sBitBtn1);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm3::sBitBtn2Click);
}

void TForm3::sBitBtn2Click() {
    // Closing hides the window but keeps its edits readable, and the messages below appear after
    // it is gone.
    close();
    TableCursor& users = program.Form2->ADOTable1;
    const QString name = sEdit1->text();
    // The typed password is needed for this one check only: it does not stay in the hidden window.
    const QString typed = sEdit2->text();
    sEdit2->clear();
    // Where the tables are on a server, the server checks the teacher's own role first; only that
    // session may read the accounts and change the course.
    StoreAccounts* accounts = program.Form2->ADOConnection1.accounts();
    if (accounts && !accounts->signIn(name, typed)) {
        refuse();
        return;
    }
    // The login is compared again after locate, so one that differs in letter case alone is
    // refused.
    if (!users.locate(QStringLiteral("user"), name) || users.fieldText(QStringLiteral("user")) != name) {
        refuse();
        return;
    }
    const QString stored = users.fieldText(QStringLiteral("pass"));
    // Without a stored verifier there is nothing to compare the typed password with, so the
    // sign-in ends here and the message says how a password is set.
    if (!PasswordVerifier::isSet(stored)) {
        services.messageBox(
            QStringLiteral("У пользователя «%1» нет пароля, и войти под этим именем нельзя. Пароль задаёт "
                           "администратор компьютера командой\nlarventa-setup passwd <каталог курса> %1")
                .arg(name));
        return;
    }
    if (!PasswordVerifier::check(stored, typed)) {
        refuse();
        return;
    }
    TForm1& main = *program.Form1;
    const QString level = users.fieldText(QStringLiteral("uroven"));
    main.StatusBar1->setPanelText(1, level);
    main.N3->setVisible(true);
    // The level is compared as text, so this word must stay equal to the entry in the combo box of
    // the users window. For a moderator this sign-in does not show N4.
    if (level == QStringLiteral("Администратор")) {
        main.N4->setVisible(true);
    }
    main.N6->setVisible(true);
    main.showTeacherCommands(true);
    main.N8->setVisible(true);
    main.N13->setVisible(true);
    main.N12->setVisible(false);
}

// Shows the message and nothing more; the caller has to return by itself to stop the sign-in.
void TForm3::refuse() {
    // One message for both faults, so that a guess does not learn which names exist.
    services.messageBox(QStringLiteral("Не верный пользователь или пароль!"));
}
