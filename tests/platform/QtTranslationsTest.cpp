#include "platform/translations/QtTranslations.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The kind column of the file dialogs (export, import, the launcher's folder choice) names each entry
// through the icon provider; a folder there must not read "Folder" in a Russian program.
TEST(QtTranslationsTest, TheFileDialogsKindColumnIsRussian) {
    os::loadRussianQtTranslations();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QAbstractFileIconProvider provider;

    EXPECT_EQ(provider.type(QFileInfo(directory.path())), QStringLiteral("Папка"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Диск"));
    // Texts of other contexts still come from Qt's own catalogue.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Имя файла:"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "No such text"),
              QStringLiteral("No such text"));
}

} // namespace
