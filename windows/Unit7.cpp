#include "windows/Unit7.h"

#include "core/WorkingDirectoryLayout.h"
#include "course/BackupScript.h"
#include "platform/Services.h"
#include "platform/os/PlainFile.h"
#include "windows/FormRegistry.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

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
    // Closed before the start is tried, so a failure message follows the prompt instead of
    // competing with it.
    close();
    startBackupCommand(services);
}

void startBackupCommand(Services& services) {
    const QString script = QDir::current().filePath(BackupScript::fileName());
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    // A course moved in from elsewhere may lack the script; the user must not believe a copy was made.
    const os::EntryKind found = os::entryKind(script);
    if (found == os::EntryKind::Missing) {
        services.messageBox(QStringLiteral("В папке курса нет backup_creator.bat: копию можно сделать "
                                           "командой larventa-setup backup \"%1\".")
                                .arg(folder));
        return;
    }
    // Whoever may write the course folder could put any command there, to be run as the teacher: only
    // the script the setup tool writes runs, and the text checked is the text that runs.
    const QByteArray written = BackupScript::text(BackupScript::setupToolBesideProgram());
    const std::optional<QByteArray> held =
        found == os::EntryKind::RegularFile ? os::readPlainFileWithin(script, written.size()) : std::nullopt;
    if (held != written) {
        services.messageBox(QStringLiteral("Файл «%1» изменён: Ларвента запускает только тот, что пишет "
                                           "программа установки. Копию можно сделать командой "
                                           "larventa-setup backup \"%2\".")
                                .arg(QDir::toNativeSeparators(script), folder));
        return;
    }
    services.startShellScript(BackupScript::fileName(), written);
}
