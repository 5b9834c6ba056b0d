#include "app/Program.h"
#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"
#include "platform/recording/RecordingServices.h"
#include "platform/word/PageEditorLoader.h"
#include "platform/word/WordAutomation.h"
#include "tests/support/TestDirectory.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The page editor is Word's stand-in, and Word outlives the program that drove it: closing the main
// window ends the program's event loop without touching the editor's windows or asking about them.
TEST(ProgramEndTest, ClosingTheMainWindowEndsTheProgramAndLeavesTheEditorOpen) {
    TestDirectory folder;
    RecordingServices services;
    services.pageEditor = loadPageEditor;
    QPointer<PageEditorWindow> editor;
    QTimer::singleShot(0, [&] {
        {
            std::unique_ptr<WordApplication> word = services.createWordApplication();
            word->setVisible(true);
            word->documents().add();
            word->selection().typeText(QStringLiteral("Лекция, ещё не сохранённая"));
        }
        editor = PageEditorSession::instance().activeWindow();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("Form1")) {
                window->close();
            }
        }
    });
    // A program that does not end fails here instead of hanging.
    QObject guard;
    QTimer::singleShot(20000, &guard, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(runProgram(services), 0);

    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(services.questions.isEmpty()) << "nothing asked of the editor's unsaved page";
    editor->discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
