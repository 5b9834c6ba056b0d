/*
 * Lets the user pick a course directory and starts the program in it. Every change of the path
 * text leads to folderChanged, which classifies the directory and sets the state text and the
 * buttons from the result. The click handlers classify it again before acting, and opening, making
 * a demo course and importing all end in start, which launches the program, remembers the
 * directory and closes the window. A failure on the way shows an error box and leaves the window
 * open for another try.
 */
#include "tools/launcher/LauncherWindow.h"

#include "tools/launcher/DemoCourseDialog.h"
#include "tools/launcher/Desktop.h"
#include "tools/launcher/Labels.h"
#include "tools/launcher/SetupTool.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The one settings entry the window reads and writes: the directory of the last successful start.
const QString courseKey = QStringLiteral("course");

// The switch has no default label, so a compiler can warn when a new CourseFolder value has no
// text; the empty text after it is for a value outside the enumeration.
QString stateText(CourseFolder kind) {
    switch (kind) {
    case CourseFolder::Unnamed:
        return QStringLiteral("Укажите каталог курса.");
    case CourseFolder::Missing:
        return QStringLiteral("Такого каталога ещё нет: в нём можно создать демонстрационный курс.");
    case CourseFolder::Empty:
        return QStringLiteral("Каталог пуст: в нём можно создать демонстрационный курс.");
    case CourseFolder::Course:
        return QStringLiteral("В каталоге есть курс: нажмите «Открыть».");
    case CourseFolder::OldCourse:
        return QStringLiteral("В каталоге курс прежней версии программы (база Microsoft Access). Перенесите "
                              "его в новый каталог: старый останется как есть.");
    case CourseFolder::Unreadable:
        return QStringLiteral("Файл base.mdb в каталоге не читается как база данных курса.");
    case CourseFolder::NoCourse:
        return QStringLiteral("В каталоге нет курса (файла base.mdb). Выберите каталог курса или пустой "
                              "каталог для демонстрационного курса.");
    case CourseFolder::NotDirectory:
        return QStringLiteral("Это файл, а не каталог.");
    }
    return {};
}

} // namespace

LauncherWindow::LauncherWindow(Desktop& desktopServices, QSettings& storedSettings,
                               const QString& toolsDirectory, QWidget* parent)
    : QDialog(parent)
    , desktop(desktopServices)
    , settings(storedSettings)
    , tools(toolsDirectory) {
    setWindowTitle(QStringLiteral("Ларвента — выбор курса"));
    createControls();
    placeControls();
    connectHandlers();
    // The text is set after the handlers are connected, because its change signal is what first
    // fills the state label and enables the right buttons. With nothing remembered, a directory
    // under home is suggested.
    const QString remembered = settings.value(courseKey).toString();
    folderEdit->setText(QDir::toNativeSeparators(
        remembered.isEmpty() ? QDir::home().filePath(QStringLiteral("Ларвента")) : remembered));
}

void LauncherWindow::createControls() {
    intro = new QLabel(QStringLiteral("Выберите каталог курса. Программа откроется в нём, а в следующий раз "
                                      "сразу откроет этот же курс."),
                       this);
    intro->setWordWrap(true);
    folderEdit = new QLineEdit(this);
    folderLabel = makeBuddyLabel(QStringLiteral("&Каталог курса:"), folderEdit, this);
    browseButton = makeButton(QStringLiteral("&Обзор…"), this);
    state = new QLabel(this);
    state->setWordWrap(true);
    // Room for three lines is kept from the start, so that the buttons below need not move as
    // texts of different length come and go.
    state->setMinimumHeight(state->fontMetrics().lineSpacing() * 3);
    state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    openButton = makeButton(QStringLiteral("Открыть"), this);
    openButton->setDefault(true);
    demoButton = makeButton(QStringLiteral("Создать &демонстрационный курс…"), this);
    importButton = makeButton(QStringLiteral("&Перенести курс…"), this);
    closeButton = makeButton(QStringLiteral("Закрыть"), this);
}

void LauncherWindow::placeControls() {
    auto* choice = new QGridLayout;
    choice->addWidget(folderLabel, 0, 0);
    choice->addWidget(folderEdit, 0, 1);
    choice->addWidget(browseButton, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(demoButton);
    buttons->addWidget(importButton);
    buttons->addStretch();
    buttons->addWidget(openButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(choice);
    layout->addWidget(state);
    layout->addLayout(buttons);
    // The tab order differs from the layout: "Открыть" comes right after the browse button,
    // although the demo and import buttons stand to its left.
    setTabOrder(folderEdit, browseButton);
    setTabOrder(browseButton, openButton);
    setTabOrder(openButton, demoButton);
    setTabOrder(demoButton, importButton);
    setTabOrder(importButton, closeButton);
    resize(620, sizeHint().height());
}

void LauncherWindow::connectHandlers() {
    connect(folderEdit, &QLineEdit::textChanged, this, &LauncherWindow::folderChanged);
    connect(browseButton, &QPushButton::clicked, this, &LauncherWindow::browseClicked);
    connect(openButton, &QPushButton::clicked, this, &LauncherWindow::openClicked);
    connect(demoButton, &QPushButton::clicked, this, &LauncherWindow::demoClicked);
    connect(importButton, &QPushButton::clicked, this, &LauncherWindow::importClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool LauncherWindow::openRemembered() {
    const QString remembered = settings.value(courseKey).toString();
    // The order of the conditions matters: start runs only for a directory that is still a course.
    // A program that fails to start also gives false, after its error box, and the caller can then
    // show the window.
    return !remembered.isEmpty() && examineFolder(remembered) == CourseFolder::Course && start(remembered);
}

QString LauncherWindow::folder() const {
    // Resolved anew from the edit on each call, so the handlers work with an absolute path
    // whatever form the user typed.
    return absoluteFolder(folderEdit->text());
}

QString LauncherWindow::toolPath(const QString& name) const {
    return QDir(tools).filePath(name);
}

void LauncherWindow::folderChanged() {
    const CourseFolder kind = examineFolder(folder());
    state->setText(stateText(kind));
    openButton->setEnabled(kind == CourseFolder::Course);
    demoButton->setEnabled(kind == CourseFolder::Missing || kind == CourseFolder::Empty);
    // Import is hidden rather than disabled, since it concerns only a directory with an old
    // course; the other two actions stay visible and turn grey.
    importButton->setVisible(kind == CourseFolder::OldCourse);
}

void LauncherWindow::browseClicked() {
    const QString chosen = desktop.chooseDirectory(this, QStringLiteral("Каталог курса"), folder());
    // An empty answer means the user cancelled, and the typed path is then kept.
    if (!chosen.isEmpty()) {
        folderEdit->setText(QDir::toNativeSeparators(chosen));
    }
}

void LauncherWindow::openClicked() {
    // The directory may have changed on disk since the text was last edited, and the button state
    // is refreshed only by an edit, so the check is made again here.
    if (examineFolder(folder()) == CourseFolder::Course) {
        start(folder());
    }
}

void LauncherWindow::demoClicked() {
    // The path is taken once and used for the check, the dialog, the tool and the start, so all
    // four steps speak of the same directory.
    const QString directory = folder();
    const CourseFolder kind = examineFolder(directory);
    if (kind != CourseFolder::Missing && kind != CourseFolder::Empty) {
        return;
    }
    DemoCourseDialog account(desktop, directory, this);
    if (account.exec() != QDialog::Accepted) {
        return;
    }
    const SetupTool::Result made = SetupTool(toolPath(QStringLiteral("larventa-setup")), this)
                                       .createDemoCourse(directory, account.login(), account.password());
    if (!made.succeeded) {
        desktop.error(this, QStringLiteral("Демонстрационный курс не создан: %1").arg(made.message));
        return;
    }
    // The directory now holds a course while the text is unchanged, so no signal refreshes the
    // state. If the start below fails, the window stays open with "Открыть" enabled.
    folderChanged();
    start(directory);
}

void LauncherWindow::importClicked() {
    const QString oldDirectory = folder();
    if (examineFolder(oldDirectory) != CourseFolder::OldCourse) {
        return;
    }
    // The folder dialog opens in the parent of the old course: for "/home/a/old" it starts at
    // "/home/a".
    const QString newDirectory = desktop.chooseDirectory(
        this, QStringLiteral("Пустой каталог для перенесённого курса"), QFileInfo(oldDirectory).path());
    if (newDirectory.isEmpty()) {
        return;
    }
    const SetupTool::Result moved =
        SetupTool(toolPath(QStringLiteral("larventa-setup")), this).importCourse(oldDirectory, newDirectory);
    if (!moved.succeeded) {
        desktop.error(this, QStringLiteral("Курс не перенесён: %1").arg(moved.message));
        return;
    }
    desktop.message(this, QStringLiteral("Курс перенесён в «%1».\n\n%2")
                              .arg(QDir::toNativeSeparators(newDirectory), moved.output));
    // The edit is moved to the new directory before the start, so that a failed start leaves the
    // window on the imported course and not on the old one.
    folderEdit->setText(QDir::toNativeSeparators(newDirectory));
    start(folder());
}

bool LauncherWindow::start(const QString& directory) {
    const QString program = toolPath(QStringLiteral("larventa"));
    if (!desktop.startProgram(program, directory)) {
        desktop.error(
            this,
            QStringLiteral("Не удаётся запустить программу «%1».").arg(QDir::toNativeSeparators(program)));
        return false;
    }
    // Written only after a successful start, so a directory where the program could not be
    // launched never replaces the remembered one. The sync writes it out before the launcher
    // closes.
    settings.setValue(courseKey, QDir::cleanPath(directory));
    settings.sync();
    accept();
    return true;
}
