/*
 * Checks which window owns a message box, and that closing a box while the main window is hidden
 * leaves the event loop running. The first test asks the recording services for the owner, while
 * the second shows a real box and steers it with timers.
 */
#include "platform/RealServices.h"
#include "support/RunningProgram.h"
#include "support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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
    QTimer::singleShot(0, [&] {
        // This timer is set before the box opens, because messageBox() holds up the code after it
        // until the box is closed.
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        services.messageBox(QStringLiteral("Проверка"));
        // If closing the box ended the loop, exec() would return before these 100 ms pass and the
        // flag would stay false.
        QTimer::singleShot(100, [&] {
            ranToTheEnd = true;
            QApplication::quit();
        });
    });
    QApplication::exec();
    EXPECT_TRUE(ranToTheEnd) << "the event loop ended when the box closed";
}

} // namespace
