/*
 * Answers the program's requests with Qt's own dialogs, a detached shell and the system clock, and
 * passes browser and page editor work on to their loaders. The four boxes share showBox(), and
 * each dialog takes its owner from boxOwner() at the moment of the call, so an owner set by
 * showBoxesOver() applies to them all. Boxes, file dialogs and the print preview run their own
 * event loop and return only when closed; startShellScript() does not wait.
 */
#include "platform/RealServices.h"

#include "core/Error.h"
#include "platform/browser/LazyWebEngine.h"
#include "platform/word/PageEditorLoader.h"
#include "platform/word/WordAutomation.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>

namespace {
// A box belongs to the program's active window. With none (a handler hid it) the box would be a
// window of its own, and closing it would look like closing the program's last window.
QMessageBox::StandardButton showBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
    // button() gives null for a button the box was not asked to have, so each caption below is set
    // only where its button exists.
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, owner);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(QStringLiteral("OK"));
    }
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
        yes->setText(QStringLiteral("Да"));
    }
    if (QAbstractButton* no = box.button(QMessageBox::No)) {
        no->setText(QStringLiteral("Нет"));
    }
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void RealServices::messageBox(const QString& text) {
    showBox(boxOwner(), QMessageBox::Information, text, QMessageBox::Ok);
}

void RealServices::warningBox(const QString& text) {
    showBox(boxOwner(), QMessageBox::Warning, text, QMessageBox::Ok);
}

bool RealServices::questionBox(const QString& text) {
    // Whatever result is not Yes counts as a no.
    return showBox(boxOwner(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void RealServices::errorBox(const QString& text) {
    showBox(boxOwner(), QMessageBox::Critical, text, QMessageBox::Ok);
}

QString RealServices::openFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(boxOwner(), caption, QString(), filter);
}

std::unique_ptr<BrowserEngine> RealServices::browserEngine(QWidget* pane) {
    return std::make_unique<LazyWebEngine>(pane);
}

std::unique_ptr<WordApplication> RealServices::createWordApplication() {
    return loadPageEditor(*this);
}

void RealServices::followMovedFiles(const os::FileMoves& moves) {
    followMovedPageFiles(moves);
}

Services::SaveChoice RealServices::saveFileName(const QString& caption, const QString& suggested,
                                                const QStringList& filters) {
    QFileDialog dialog(boxOwner(), caption, suggested, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto takeSuffix = [&dialog](const QString& chosenFilter) {
        // Takes the first suffix of the filter: "Книга Excel (*.xlsx)" gives xlsx, and "(*.htm
        // *.html)" would give htm. A filter such as "(*.*)" does not match, so the captured text
        // is empty and no suffix is added to the typed name.
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        dialog.setDefaultSuffix(pattern.match(chosenFilter).captured(1));
    };
    // filterSelected comes only when the user picks a filter, so the one preselected is taken by
    // hand first.
    takeSuffix(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) yields an empty path instead of reading past the end, should the list be empty.
    return {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
}

void RealServices::printPreview(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // A4 upright with 15 mm on every side is the starting layout.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, boxOwner());
    preview.setWindowTitle(title);
    // The preview asks for its pages again whenever it has to redraw them, for instance after a
    // change of page layout, so paint may run several times and has to draw the whole document
    // each time. Holding it by reference works because exec() returns before the caller's function
    // can go.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* pages) { paint(*pages); });
    preview.exec();
}

void RealServices::waitForOutsideWindows() {
    waitForPageEditors();
}

void RealServices::startShellScript(const QString& fileName, const QByteArray& text) {
    QString program = QStringLiteral("/bin/sh");
    // sh takes the argument after the -c text as $0. For run.sh in /tmp the list is -c, the text,
    // /tmp/run.sh.
    QStringList arguments{QStringLiteral("-c"), QString::fromUtf8(text),
                          QDir::current().absoluteFilePath(fileName)};
    // In a window of its own where the desktop has a terminal, so that the user sees it work.
    if (const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        !terminal.isEmpty()) {
        // Prepended in reverse, so that the terminal receives -e, /bin/sh, -c, the text and the
        // path, in that order.
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("-e"));
        program = terminal;
    }
    QProcess::startDetached(program, arguments, QDir::currentPath());
}

QDate RealServices::today() {
    return QDate::currentDate();
}

quint64 RealServices::clockTicks() {
    // The unit and the starting point are the clock's own, so the number serves as a seed but not
    // as a time of day.
    return quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
