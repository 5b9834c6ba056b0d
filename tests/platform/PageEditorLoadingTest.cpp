/*
 * Checks that the page editor is loaded at the first request for a word processor object and that
 * its windows live on after that object. The first test uses the real services, the second puts
 * the real editor behind the recording ones so that its questions can be answered by the test, and
 * the last covers which window owns a message box. Nothing here unloads the engine, so the test
 * that expects it absent has to run first.
 */
#include "EngineLoaded.h"
#include "platform/RealServices.h"
#include "platform/recording/RecordingServices.h"
#include "platform/word/PageEditorLoader.h"
#include "platform/word/WordAutomation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Windows are found by object name among the visible top-level widgets, so the test needs no
// editor type.
QList<QWidget*> editorWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("PageEditor") && widget->isVisible()) {
            windows.append(widget);
        }
    }
    return windows;
}

// This program does not link the engine, as the program does not: the first word processor object
// brings the page editor in from the library beside the program, and not before.
TEST(PageEditorLoadingTest, TheFirstWordObjectLoadsTheEditorAndItsWindowOutlivesTheObject) {
    QTemporaryDir directory;
    RealServices services;
    EXPECT_FALSE(engineLoaded());
    {
        std::unique_ptr<WordApplication> word = services.createWordApplication();
        EXPECT_TRUE(engineLoaded());
        word->setVisible(true);
        word->documents().add();
        word->selection().typeText(QStringLiteral("Лекция"));
        // The bare file name given to saveAs below is resolved against this directory.
        word->changeFileOpenDirectory(directory.path());
        word->activeDocument().saveAs(QStringLiteral("0.mht"));
    }
    EXPECT_TRUE(QFile::exists(QDir(directory.path()).filePath(QStringLiteral("0.mht"))));
    ASSERT_EQ(editorWindows().size(), 1);

    // At the end of the program it waits until the teacher has closed the editor's windows.
    QPointer<QWidget> window = editorWindows().first();
    // Has to be set before the wait, which does not return while the window is open; the close
    // happens from inside it.
    QTimer::singleShot(100, window, &QWidget::close);
    services.waitForOutsideWindows();
    // A null pointer shows that the window was destroyed, not merely hidden.
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(editorWindows().isEmpty());
}

// With the real editor behind the recording seam, a window test answers the editor's questions.
TEST(PageEditorLoadingTest, TheEditorsQuestionGoesThroughTheSeamOverItsWindow) {
    RecordingServices services;
    // Makes createWordApplication return the real editor in place of the recording word processor.
    services.pageEditor = loadPageEditor;
    {
        std::unique_ptr<WordApplication> word = services.createWordApplication();
        word->setVisible(true);
        word->documents().add();
        word->selection().typeText(QStringLiteral("Несохранённая лекция"));
    }
    ASSERT_EQ(editorWindows().size(), 1);
    QPointer<QWidget> window = editorWindows().first();

    // No answer has been set, so the recorded question is answered with no and the close is
    // refused.
    window->close();
    ASSERT_EQ(services.questions.size(), 1);
    EXPECT_TRUE(services.questions.first().contains(QStringLiteral("не сохранены")));
    EXPECT_TRUE(window->isVisible()) << "«Нет» keeps the window";

    services.setNextAnswer(true);
    window->close();
    EXPECT_EQ(services.questions.size(), 2);
    // The closed window is deleted by a posted event, which is delivered by hand here because no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(services.wordCalls.isEmpty()) << "nothing went to the recording word processor";
}

TEST(PageEditorLoadingTest, BoxesShownOverAWindowBelongToItThenToTheActiveWindowAgain) {
    RecordingServices services;
    QWidget active;
    QWidget editor;
    services.setBoxOwnerRule([&] { return &active; });
    // Calls nest: a null window falls back to the owner rule for the inner call, and the outer
    // window is the owner again afterwards.
    services.showBoxesOver(&editor, [&] {
        EXPECT_EQ(services.boxOwner(), &editor);
        services.showBoxesOver(nullptr, [&] { EXPECT_EQ(services.boxOwner(), &active); });
        EXPECT_EQ(services.boxOwner(), &editor);
    });
    EXPECT_EQ(services.boxOwner(), &active);
    // The exception passes through to the caller, and the previous owner must be restored on that
    // path too.
    EXPECT_THROW(services.showBoxesOver(&editor, [] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(services.boxOwner(), &active);
}

} // namespace
