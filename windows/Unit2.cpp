/*
 * Maintains the users table through a list of login names and a set of edits that show one
 * account. Handlers find their record by the text in the controls, because refilling the list
 * walks the cursor through the table. Adding and changing both end in writeAccount, which posts
 * the record and updates the server role, if there are server accounts, in one transaction. Label1
 * keeps a change counter as text, and closing the window reads it to decide whether Form7 is
 * shown.
 */
#include "windows/Unit2.h"

#include "data/PasswordVerifier.h"
#include "data/RowCount.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit4.h"
#include "windows/Unit7.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString userField = QStringLiteral("user");
const QString passField = QStringLiteral("pass");
const QString levelField = QStringLiteral("uroven");
const QString idField = QStringLiteral("id");
} // namespace

// The table is constructed on the connection, and members are built in the order the header
// declares them, so ADOConnection1 must stay declared above ADOTable1.
TForm2::TForm2(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form2"), QStringLiteral("Пользователи"), QSize(513, 220))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("users"))
    , program(owner) {}

// The controls must exist first: the other two steps use the pointers that createControls fills.
void TForm2::buildControls() {
    createControls();
    placeControls();
    connectHandlers();
}

void TForm2::createControls() {
    ListBox1 = makeListBox("ListBox1");
    ListBox1->setAccessibleName(QStringLiteral("Пользователи"));
    sLabelFX4 = makeLabel("sLabelFX4", QStringLiteral("В базе 0 пользователей"), true);
    sEdit4 = makeEdit("sEdit4", nullptr, true);
    // It has no label beside it: a screen reader and a tooltip name it instead.
    sEdit4->setAccessibleName(QStringLiteral("Номер учётной записи"));
    sEdit4->setToolTip(QStringLiteral("Номер учётной записи"));
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Пользователь"), true);
    sEdit1 = makeEdit("sEdit1", sLabelFX1);
    sLabelFX2 = makeLabel("sLabelFX2", QStringLiteral("Пароль"), true);
    sEdit2 = makeEdit("sEdit2", sLabelFX2);
    showPasswordAsStars(sEdit2);
    sLabelFX3 = makeLabel("sLabelFX3", QStringLiteral("Уровень"), true);
    sComboBox1 =
        makeComboBox("sComboBox1", {QStringLiteral("Администратор"), QStringLiteral("Модератор")}, sLabelFX3);
    Label1 = makeLabel("Label1", QStringLiteral("0"));
    Label1->hide();
    sBitBtn1 = makeButton("sBitBtn1", QStringLiteral("Найти"));
    sBitBtn2 = makeButton("sBitBtn2", QStringLiteral("Добавить"));
    sBitBtn3 = makeButton("sBitBtn3", QStringLiteral("Изменить"));
    sBitBtn5 = makeButton("sBitBtn5", QStringLiteral("Удалить"));
    sBitBtn6 = makeButton("sBitBtn6", QStringLiteral("Отчистить"));
    sBitBtn4 = makeButton("sBitBtn4", QStringLiteral("Закрыть"));
    setDefaultButton(sBitBtn3);

    setTabOrder(ListBox1, sBitBtn1);
    setTabOrder(sBitBtn1, sEdit1);
    setTabOrder(sEdit1, sEdit2);
    setTabOrder(sEdit2, sEdit4);
    setTabOrder(sEdit4, sComboBox1);
    setTabOrder(sComboBox1, sBitBtn4);
    setTabOrder(sBitBtn4, sBitBtn2);
    setTabOrder(sBitBtn2, sBitBtn3);
    setTabOrder(sBitBtn3, sBitBtn5);
    setTabOrder(sBitBtn5, sBitBtn6);
}

void TForm2::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(ListBox1, 0, 0, 6, 1);
    layout->addWidget(sLabelFX4, 0, 1, 1, 2);
    layout->addWidget(sEdit4, 0, 3);
    layout->addWidget(sLabelFX1, 1, 1);
    layout->addWidget(sEdit1, 1, 2, 1, 2);
    layout->addWidget(sLabelFX2, 2, 1);
    layout->addWidget(sEdit2, 2, 2, 1, 2);
    layout->addWidget(sLabelFX3, 3, 1);
    layout->addWidget(sComboBox1, 3, 2, 1, 2);
    auto* changes = new QHBoxLayout;
    changes->addWidget(sBitBtn2);
    changes->addWidget(sBitBtn3);
    changes->addWidget(sBitBtn5);
    layout->addLayout(changes, 4, 1, 1, 3);
    auto* others = new QHBoxLayout;
    others->addWidget(sBitBtn1);
    others->addWidget(sBitBtn6);
    others->addWidget(sBitBtn4);
    layout->addLayout(others, 5, 1, 1, 3);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(2, 2);
    layout->setColumnStretch(3, 1);
    sEdit4->setMaximumWidth(80);
}

void TForm2::connectHandlers() {
    connectHandler(ListBox1, &ListBox::userClicked, &TForm2::ListBox1Click);
    connectHandler(sBitBtn1, &QPushButton::clicked, &TForm2::sBitBtn1Click);
    connectHandler(sBitBtn2, &QPushButton::clicked, &TForm2::sBitBtn2Click);
    connectHandler(sBitBtn3, &QPushButton::clicked, &TForm2::sBitBtn3Click);
    connectHandler(sBitBtn5, &QPushButton::clicked, &TForm2::sBitBtn5Click);
    connectHandler(sBitBtn6, &QPushButton::clicked, &TForm2::sBitBtn6Click);
    makeCloseButton(sBitBtn4);
}

// Refills the list by walking from the first record, one step per counted account; with 0 accounts
// the loop does not run. The walk moves the cursor, so a started record has to be posted before
// this is called.
void TForm2::FormActivate() {
    UserCount = countRecords(ADOTable1);
    ListBox1->clear();
    ADOTable1.first();
    QStringList logins;
    for (qint32 i = 0; i < UserCount; ++i) {
        logins << ADOTable1.fieldText(userField);
        ADOTable1.next();
    }
    ListBox1->appendEntries(logins);
    sLabelFX4->setText(QStringLiteral("В базе ") + QString::number(UserCount) +
                       QStringLiteral(" пользователей"));
}

// Finds the account by its login, not by its row in the list. The stored verifier cannot be shown
// as a password, so that edit is emptied and must be typed again before a change passes
// someFieldEmpty.
void TForm2::ListBox1Click() {
    ADOTable1.locate(userField, ListBox1->itemText(ListBox1->itemIndex()));
    sEdit1->setText(ADOTable1.fieldText(userField));
    sEdit2->clear();
    sComboBox1->setCurrentText(ADOTable1.fieldText(levelField));
    sEdit4->setText(ADOTable1.fieldText(idField));
    if (!PasswordVerifier::isSet(ADOTable1.fieldText(passField))) {
        services.messageBox(QStringLiteral("У пользователя «%1» нет пароля, и войти под этим именем нельзя. "
                                           "Введите пароль и нажмите «Изменить».")
                                .arg(ADOTable1.fieldText(userField)));
        sEdit2->setFocus();
    }
}

void TForm2::sBitBtn1Click() {
    TForm4& search = *program.Form4;
    // Mode 2 makes the shared search window look among the accounts; the lectures window sets 1.
    search.Label1->setText(QStringLiteral("2"));
    search.show();
    search.sLabelFX1->setText(QStringLiteral("Пользователь"));
}

void TForm2::sBitBtn2Click() {
    if (someFieldEmpty()) {
        services.messageBox(QStringLiteral("Некоторые поля не были заполнены!"));
        return;
    }
    // The result of locate is not used: the exact comparison after it decides, so a record whose
    // login differs in letter case alone does not count as a duplicate.
    ADOTable1.locate(userField, sEdit1->text());
    if (currentAccountIsNamed(sEdit1->text())) {
        services.messageBox(QStringLiteral("Такой пользователь уже существует!"));
    } else {
        // The started insert is what tells writeAccount that there is no previous login whose role
        // should be dropped.
        ADOTable1.insert();
        writeAccount();
        FormActivate();
    }
    countChange();
}

// The lookups stop at the first hit, so an existing login wins over the number shown. With account
// 7 named t1 and t2 typed over its name, the login search fails, the search for 7 succeeds, and
// that record becomes t2. The password is required even when the level alone changes, since
// writeAccount stores a new verifier.
void TForm2::sBitBtn3Click() {
    if (someFieldEmpty()) {
        services.messageBox(QStringLiteral("Некоторые поля не были заполнены!"));
        return;
    }
    // With a name no account has, the account changed is the one whose number the edits show, so that
    // a rename reaches the account the user picked even after the cursor moved on.
    if (!ADOTable1.locate(userField, sEdit1->text()) && !sEdit4->text().isEmpty() &&
        !ADOTable1.locate(idField, sEdit4->text())) {
        services.messageBox(QStringLiteral("Пользователя не существует!"));
    } else {
        ADOTable1.edit();
        writeAccount();
        FormActivate();
    }
    countChange();
}

// Deletes by the login in sEdit1 and does not consult the other edits. The exact comparison keeps
// a failed locate from deleting whatever record the cursor stands on.
void TForm2::sBitBtn5Click() {
    ADOTable1.locate(userField, sEdit1->text());
    if (currentAccountIsNamed(sEdit1->text())) {
        // The account and its role on a server go together.
        ADOConnection1.transaction([this] {
            ADOTable1.deleteRecord();
            if (StoreAccounts* accounts = ADOConnection1.accounts()) {
                accounts->dropAccount(sEdit1->text());
            }
        });
        FormActivate();
    } else {
        services.messageBox(QStringLiteral("Пользователя не существует!"));
    }
    countChange();
}

void TForm2::sBitBtn6Click() {
    sEdit1->clear();
    sEdit2->clear();
    sEdit4->clear();
    sComboBox1->setCurrentIndex(-1);
    sComboBox1->setEditText(QString());
}

void TForm2::FormClose() {
    if (Label1->text() != QStringLiteral("0")) {
        program.Form7->show();
    }
    // Going back to 0 lets the next opening count its own changes.
    Label1->setText(QStringLiteral("0"));
}

bool TForm2::someFieldEmpty() const {
    return sEdit1->text().isEmpty() || sEdit2->text().isEmpty() || sComboBox1->currentText().isEmpty();
}

bool TForm2::currentAccountIsNamed(const QString& login) {
    // An empty table has no current account, although its empty record reads an empty name.
    return !ADOTable1.isEmpty() && ADOTable1.fieldText(userField) == login;
}

// Writes the edits into the started record and posts it. The password is stored only as its verifier;
// on a server, the teacher's own role is made, changed or renamed with the record.
void TForm2::writeAccount() {
    // Read before the fields are overwritten: after the post the old login is gone, and a rename
    // could not drop its role.
    const QString previous = ADOTable1.isInserting() ? QString() : ADOTable1.fieldText(userField);
    ADOConnection1.transaction([&] {
        ADOTable1.fillAndPost([this] {
            ADOTable1.setFieldText(userField, sEdit1->text());
            ADOTable1.setFieldText(passField, PasswordVerifier::make(sEdit2->text()));
            ADOTable1.setFieldText(levelField, sComboBox1->currentText());
        });
        StoreAccounts* accounts = ADOConnection1.accounts();
        if (!accounts) {
            return;
        }
        // Renaming t1 to t2 drops t1 here and sets up t2 below; with an unchanged login,
        // setAccount alone runs.
        if (!previous.isEmpty() && previous != sEdit1->text()) {
            accounts->dropAccount(previous);
        }
        // The last argument is true for the administrator level alone; a moderator or another
        // typed level gives false.
        accounts->setAccount(sEdit1->text(), sEdit2->text(),
                             sComboBox1->currentText() == QStringLiteral("Администратор"));
    });
}

// The label is the counter's only storage: its text is read as a number, so 0 becomes 1, then 2.
void TForm2::countChange() {
    Label1->setText(QString::number(labelInteger(Label1) + 1));
}
