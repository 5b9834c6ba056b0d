#include "SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {
// A skin name names a file in the skin directory and nothing else.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}
} // namespace

void SkinManager::switchOn() {
    on = true;
    QString styleSheet;
    loaded = false;
    if (isPlainName(skinName)) {
        QFile file(QDir(skinDirectory).filePath(skinName + QStringLiteral(".qss")));
        if (file.open(QIODevice::ReadOnly)) {
            styleSheet = QString::fromUtf8(file.readAll());
            loaded = true;
        }
    }
    qApp->setStyleSheet(styleSheet);
}
