#include "RealServices.h"

#include "platform/browser/LazyWebEngine.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <chrono>

namespace {
void showBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}
} // namespace

void RealServices::messageBox(const QString& text) {
    showBox(QMessageBox::Information, text);
}

void RealServices::errorBox(const QString& text) {
    showBox(QMessageBox::Critical, text);
}

std::unique_ptr<BrowserEngine> RealServices::browserEngine(QWidget* pane) {
    return std::make_unique<LazyWebEngine>(pane);
}

void RealServices::startProgram(const QString& command) {
    QProcess::startDetached(command, {}, QDir::currentPath());
}

QDate RealServices::today() {
    return QDate::currentDate();
}

quint64 RealServices::clockTicks() {
    return quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
