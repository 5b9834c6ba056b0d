/*
 * Carries out the launcher's desktop requests with Qt's static dialogs and a detached process. The
 * boxes are modal and return once the user closes them, while a started program goes on living
 * after the launcher exits.
 */
#include "tools/launcher/Desktop.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace {
const QString caption = QStringLiteral("Ларвента");
} // namespace

QString RealDesktop::chooseDirectory(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

void RealDesktop::message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

void RealDesktop::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, caption, text);
}

bool RealDesktop::startProgram(const QString& program, const QString& directory) {
    return QProcess::startDetached(program, {}, directory);
}
