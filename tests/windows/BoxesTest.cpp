/*
 * Checks the message boxes: which window owns them, that closing one does not end the program, and
 * which icon and title each kind has. The first test asks the recording services for the owner,
 * while the others open real boxes. A real box blocks its caller until it is closed, so a timer
 * that closes it is always set before it opens.
 */
#include "platform/RealServices.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(BoxesTest, EveryBoxBelongsToTheActiveWindowOrElseTheMainWindow) {
    TestDirectory folder;
    RunningProgram program;
    EXPECT_EQ(program.services.boxOwner(), program->Form1);
    program.click(program->Form1->sBitBtn5);
    EXPECT_EQ(program.services.boxOwner(), program->Form10);
    program->Form10->hide();
    EXPECT_EQ(program.services.boxOwner(), program->Form1) << "with no window shown, the main window";
}

TEST(BoxesTest, ClosingABoxWhileEveryWindowIsHiddenDoesNotEndTheProgram) {
    TestDirectory folder;
    RealServices services;
    Program program(services);
    program.start();
    program.Form1->hide();
    bool ranToTheEnd = false;
    // The zero timer fires once exec() is running, so the box opens inside a live event loop. The
    // main window is hidden, which makes the box the last visible window. If closing it ended the
    // loop, the 100 ms timer would never fire and ranToTheEnd would stay false.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        services.messageBox(QStringLiteral("Проверка"));
        QTimer::singleShot(100, [&] {
            ranToTheEnd = true;
            QApplication::quit();
        });
    });
    QApplication::exec();
    EXPECT_TRUE(ranToTheEnd) << "the event loop ended when the box closed";
}

TEST(BoxesTest, EachKindOfBoxShowsItsIconUnderTheProgramsTitle) {
    TestDirectory folder;
    RealServices services;
    Program program(services);
    program.start();
    const struct {
        const char* kind;
        std::function<void(const QString&)> show;
        QMessageBox::Icon icon;
    } cases[] = {
        {"message", [&](const QString& text) { services.messageBox(text); }, QMessageBox::Information},
        {"warning", [&](const QString& text) { services.warningBox(text); }, QMessageBox::Warning},
        {"error", [&](const QString& text) { services.errorBox(text); }, QMessageBox::Critical},
    };
    for (const auto& c : cases) {
        // Starts as NoIcon, which no case expects, so a box that never appeared fails the
        // comparison.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString caption;
        QString text;
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->icon();
                caption = box->windowTitle();
                text = box->text();
                box->close();
            }
        });
        c.show(QStringLiteral("Проверка"));
        EXPECT_EQ(shown, c.icon) << c.kind;
        EXPECT_EQ(caption, QCoreApplication::applicationName()) << c.kind;
        EXPECT_EQ(text, QStringLiteral("Проверка")) << c.kind;
    }
}

} // namespace
