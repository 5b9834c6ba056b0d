#include "platform/skins/SkinManager.h"

#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"
#include "platform/skins/SkinSheet.h"

#include <QApplication>
#include <QDir>

namespace {
// A skin name names a file in the skin directory and nothing else.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0)) && name != QStringLiteral(".") && name != QStringLiteral("..");
}

std::optional<QString> loadSkin(const QString& directory, const QString& name) {
    if (!isPlainName(name)) {
        return std::nullopt;
    }
    try {
        return skinStyleSheet(
            os::readPlainFile(QDir(directory).filePath(name + QStringLiteral(".qss")), maxSkinFileBytes));
    } catch (const FileError&) {
        // A missing, unreadable or too large file, or a link at its name: a broken skin.
        return std::nullopt;
    }
}
} // namespace

void SkinManager::switchOn() {
    on = true;
    const std::optional<QString> styleSheet = loadSkin(skinDirectory, skinName);
    loaded = styleSheet.has_value();
    // A skin that cannot be loaded leaves the plain look, never part of the previous skin.
    qApp->setStyleSheet(styleSheet.value_or(QString()));
}
