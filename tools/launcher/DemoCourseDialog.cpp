/*
 * Collects the login and password for a demo course and lets the dialog be accepted only when both
 * are filled in and the two passwords agree. The constructor creates the controls, then lays them
 * out, then connects them, and each stage uses the pointers set by the one before. The dialog
 * creates nothing on disk: its caller runs it and, once it is accepted, reads the login and
 * password from the fields, which live as long as the dialog does.
 */
#include "tools/launcher/DemoCourseDialog.h"

#include "tools/launcher/Desktop.h"
#include "tools/launcher/Labels.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DemoCourseDialog::DemoCourseDialog(Desktop& desktopServices, const QString& directory, QWidget* parent)
    : QDialog(parent)
    , desktop(desktopServices) {
    setWindowTitle(QStringLiteral("Демонстрационный курс"));
    createControls(directory);
    placeControls();
    connectHandlers();
}

void DemoCourseDialog::createControls(const QString& directory) {
    intro =
        new QLabel(QStringLiteral("В каталоге «%1» будет создан демонстрационный курс «Основы информатики» "
                                  "с учётной записью учителя.")
                       .arg(QDir::toNativeSeparators(directory)),
                   this);
    intro->setWordWrap(true);
    loginEdit = new QLineEdit(QStringLiteral("admin"), this);
    loginLabel = makeBuddyLabel(QStringLiteral("&Имя учителя:"), loginEdit, this);
    passwordEdit = new QLineEdit(this);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordLabel = makeBuddyLabel(QStringLiteral("&Пароль:"), passwordEdit, this);
    repeatEdit = new QLineEdit(this);
    repeatEdit->setEchoMode(QLineEdit::Password);
    repeatLabel = makeBuddyLabel(QStringLiteral("П&овторите пароль:"), repeatEdit, this);
    remark =
        new QLabel(QStringLiteral("С этим именем и паролем учитель входит в программу. Курс хранит только "
                                  "проверочный код пароля, поэтому запомните пароль."),
                   this);
    remark->setWordWrap(true);
    createButton = makeButton(QStringLiteral("&Создать"), this);
    // makeButton switches autoDefault off, so this is the one button that Enter presses from the
    // edits.
    createButton->setDefault(true);
    cancelButton = makeButton(QStringLiteral("Отмена"), this);
}

void DemoCourseDialog::placeControls() {
    auto* fields = new QFormLayout;
    fields->addRow(loginLabel, loginEdit);
    fields->addRow(passwordLabel, passwordEdit);
    fields->addRow(repeatLabel, repeatEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(createButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(fields);
    layout->addWidget(remark);
    layout->addLayout(buttons);
    // Tab follows the order of filling in: login, password, repeat, then the two buttons.
    setTabOrder(loginEdit, passwordEdit);
    setTabOrder(passwordEdit, repeatEdit);
    setTabOrder(repeatEdit, createButton);
    setTabOrder(createButton, cancelButton);
    resize(440, sizeHint().height());
}

void DemoCourseDialog::connectHandlers() {
    connect(createButton, &QPushButton::clicked, this, &DemoCourseDialog::createClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString DemoCourseDialog::login() const {
    // Spaces around the name are dropped, so "  admin " gives "admin" and a name made of spaces
    // counts as empty.
    return loginEdit->text().trimmed();
}

QString DemoCourseDialog::password() const {
    // Unlike the login, the password is returned exactly as typed, because a space can be part of
    // it.
    return passwordEdit->text();
}

void DemoCourseDialog::createClicked() {
    // The checks run in the order of the fields and stop at the first failure, so the user sees
    // one box at a time and the focus lands on the field to correct.
    if (login().isEmpty()) {
        desktop.message(this, QStringLiteral("Введите имя учителя."));
        loginEdit->setFocus();
    } else if (password().isEmpty()) {
        desktop.message(this, QStringLiteral("Введите пароль учителя."));
        passwordEdit->setFocus();
    } else if (repeatEdit->text() != password()) {
        desktop.message(this, QStringLiteral("Пароли не совпадают. Введите пароль ещё раз."));
        // Only the repeat is emptied; the first password stays, and the user can retype the second
        // or go back and change both.
        repeatEdit->clear();
        repeatEdit->setFocus();
    } else {
        accept();
    }
}
