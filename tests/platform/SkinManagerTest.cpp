#include "platform/skins/SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Against the real style sheet engine: a skin changes how an already shown window is drawn.
TEST(SkinManagerTest, SwitchingOnDrawsEveryWindowInTheNamedSkin) {
    QTemporaryDir skins;
    QFile sheet(QDir(skins.path()).filePath(QStringLiteral("Sea.qss")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(
        "QPushButton { background-color: rgb(10, 20, 30); color: rgb(250, 240, 230); border: none; }");
    sheet.close();

    QPushButton button(QStringLiteral("Начать"));
    button.resize(120, 30);
    button.show();
    SkinManager manager;
    manager.setSkinDirectory(skins.path());
    manager.setSkinName(QStringLiteral("Sea"));
    EXPECT_FALSE(manager.isOn());
    manager.switchOn();
    EXPECT_TRUE(manager.skinLoaded());
    QApplication::processEvents();
    const QImage drawn = button.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(2, 2), QColor(10, 20, 30));

    struct Case {
        QString name;
    } missing[] = {
        {QStringLiteral("Nowhere")}, {QString()}, {QStringLiteral("../Sea")}, {QStringLiteral("..")}};
    for (const Case& c : missing) {
        manager.setSkinName(c.name);
        manager.switchOn();
        EXPECT_FALSE(manager.skinLoaded()) << c.name.toStdString();
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << "a skin that cannot be loaded draws the plain look";
    }
}

} // namespace
