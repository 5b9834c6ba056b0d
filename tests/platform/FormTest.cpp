/*
 * Checks the order in which forms activate, close, report errors and answer keys. Three windows
 * share one log, to which each handler appends the window's name and an event, so a test acts on
 * the windows and then compares the log. Errors that leave a handler end up in the recording
 * services instead of the log. Activation and closing pass through the form stack the windows
 * share, while the events of the window system arrive when settle runs the event loop.
 */
#include "platform/ui/Form.h"
#include "platform/recording/RecordingServices.h"
#include "platform/ui/FormContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A form with a button for each role a form can give one: default, cancel, close, and a button
// tied to a single edit. Its handlers just log, and two flags make the OK and close handlers
// throw.
class Window : public Form {
public:
    // The list is kept by reference, so it must outlive the window. The name serves as the prefix
    // of the log entries, through objectName.
    Window(FormContext& context, const QString& name, QStringList& record)
        : Form(context, name, name, QSize(200, 100))
        , log(record) {
        auto* layout = new QVBoxLayout(client());
        edit = new QLineEdit(client());
        memo = new QPlainTextEdit(client());
        okButton = new QPushButton(QStringLiteral("OK"), client());
        cancelButton = new QPushButton(QStringLiteral("Отмена"), client());
        closeButton = new QPushButton(QStringLiteral("Закрыть"), client());
        searchEdit = new QLineEdit(client());
        searchButton = new QPushButton(QStringLiteral("Поиск"), client());
        // The casts give the list's elements one common type, without which the range cannot be
        // deduced.
        for (QWidget* control :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(okButton),
              static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(closeButton),
              static_cast<QWidget*>(searchEdit), static_cast<QWidget*>(searchButton)}) {
            layout->addWidget(control);
        }
        // The OK button answers Enter in general, and the search button answers it for searchEdit
        // alone.
        setDefaultButton(okButton);
        setEnterButton(searchEdit, searchButton);
        // Slots are connected through connectHandler, not plain connect, so that an exception such
        // as the one okClick throws is shown to the user and does not escape into Qt's event loop.
        connectHandler(searchButton, &QPushButton::clicked, &Window::searchClick);
        setCancelButton(cancelButton);
        // No logging slot is connected to this button; a click on it shows up in the log through
        // FormClose.
        makeCloseButton(closeButton);
        connectHandler(okButton, &QPushButton::clicked, &Window::okClick);
        connectHandler(cancelButton, &QPushButton::clicked, &Window::cancelClick);
    }

    void okClick() {
        // One entry before the possible throw and one after it: a failed click leaves ".ok"
        // without ".ok done".
        log << objectName() + QStringLiteral(".ok");
        if (failOk) {
            throw std::runtime_error("Отказ диска");
        }
        log << objectName() + QStringLiteral(".ok done");
    }
    void cancelClick() { log << objectName() + QStringLiteral(".cancel"); }
    void searchClick() { log << objectName() + QStringLiteral(".search"); }

    bool failOk = false;
    bool failClose = false;
    QLineEdit* edit;
    QPlainTextEdit* memo;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* closeButton;
    QLineEdit* searchEdit;
    QPushButton* searchButton;

protected:
    void FormActivate() override { log << objectName() + QStringLiteral(".activate"); }
    void FormClose() override {
        // Logged before the throw, so a refused close still leaves its trace.
        log << objectName() + QStringLiteral(".close");
        if (failClose) {
            throw std::runtime_error("Не закрывается");
        }
    }
    void titleBarClosed() override { log << objectName() + QStringLiteral(".titlebar"); }

private:
    QStringList& log;
};

class FormTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the stack can be given the main
    // window. The end of the program becomes a log entry, which lets a test close the main window
    // and go on.
    FormTest() {
        stack.setMainForm(&main);
        stack.setEndProgram([this] { log << QStringLiteral("end"); });
    }
    // Several passes, because handling one event can bring about others that a single pass might
    // not deliver.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    // The order of the members matters: the windows use the log and the context, and the context
    // uses the services. Members are destroyed in reverse, so the windows go first, while what
    // they refer to still exists.
    QStringList log;
    RecordingServices services;
    FormContext context{services};
    FormStack& stack = context.stack;
    Window main{context, QStringLiteral("main"), log};
    Window second{context, QStringLiteral("second"), log};
    Window third{context, QStringLiteral("third"), log};
};

TEST_F(FormTest, ShowActivatesAtOnceAndOnlyOnceWhateverTheWindowSystemSendsLater) {
    main.show();
    // Checked before settle, which proves that show itself runs the activation and does not wait
    // for an event.
    EXPECT_EQ(log, QStringList{QStringLiteral("main.activate")}) << "activation has run when show returns";
    second.show();
    third.show();
    // Now the window system's own activation events arrive; none may run a handler a second time.
    settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("main.activate"), QStringLiteral("second.activate"),
                                QStringLiteral("third.activate")}));
    third.show();
    settle();
    EXPECT_EQ(log.size(), 3) << "showing the active window runs nothing";
    EXPECT_EQ(stack.activeForm(), &third);
}

TEST_F(FormTest, HidingTheActiveWindowActivatesTheTopmostRemainingOne) {
    main.show();
    second.show();
    third.show();
    settle();
    log.clear();
    second.hide();
    EXPECT_TRUE(log.isEmpty()) << "a window that is not active hides quietly";
    // The second window is already hidden, so the main one is the topmost left. The closing
    // window's handler must run before the next window is activated.
    third.close();
    settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("third.close"), QStringLiteral("main.activate")}));
    EXPECT_EQ(stack.activeForm(), &main);
    EXPECT_FALSE(third.isVisible());
}

TEST_F(FormTest, TheUserActivatingAnotherWindowRunsItsActivation) {
    main.show();
    second.show();
    settle();
    log.clear();
    main.activateWindow();
    settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("main.activate")});
    EXPECT_EQ(stack.activeForm(), &main);
}

// An activation that show has already run must not be repeated when the window system reports it.
// This test covers the other side: an expectation that was never met must not cause a genuine
// activation to be ignored.
TEST_F(FormTest, AnActivationTheWindowSystemNeverGrantedDoesNotSwallowTheUsersLaterOne) {
    main.show();
    second.show();
    settle();
    // The program asked for the main window, but the window system kept the focus where it was.
    stack.expectActivation(&main);
    log.clear();
    main.activateWindow(); // later the user clicks the main window
    settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("main.activate")});
    EXPECT_EQ(stack.activeForm(), &main);
}

TEST_F(FormTest, ClosingRunsTheCloseHandlerAndOnlyTheMainWindowEndsTheProgram) {
    main.show();
    second.show();
    // This close passes through the stack like any other, yet the end of the program must not
    // follow until the main window closes.
    second.closeButton->click();
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(log.contains(QStringLiteral("end")));
    EXPECT_FALSE(log.contains(QStringLiteral("second.titlebar"))) << "a close button is not the title bar";
    main.close();
    EXPECT_TRUE(log.contains(QStringLiteral("end")));
}

TEST_F(FormTest, TheTitleBarCloseRunsTheCloseHandlerThenTheTitleBarHook) {
    main.show();
    second.show();
    settle();
    log.clear();
    // Closing the native window stands for a click on the title bar. The handle exists because the
    // window has been shown. The hook is expected last, after the window is gone and the main one
    // has been activated.
    second.windowHandle()->close();
    settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("second.close"), QStringLiteral("main.activate"),
                                QStringLiteral("second.titlebar")}));
    EXPECT_FALSE(second.isVisible());
}

TEST_F(FormTest, AFailingCloseHandlerKeepsTheWindowOpenAndShowsTheError) {
    main.show();
    second.show();
    second.failClose = true;
    second.closeButton->click();
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(services.errors, QStringList{QStringLiteral("Не закрывается")});
    // The second way of closing must be refused as well, and adds an error of its own, which makes
    // two.
    second.windowHandle()->close();
    settle();
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(services.errors.size(), 2);
}

TEST_F(FormTest, TheGuardShowsAnEscapingErrorAndEndsOnlyThatHandler) {
    main.show();
    main.failOk = true;
    main.okButton->click();
    EXPECT_EQ(services.errors, QStringList{QStringLiteral("Отказ диска")});
    EXPECT_FALSE(log.contains(QStringLiteral("main.ok done")));
    // The same button is pressed again without the fault, to show that the earlier exception did
    // not leave the connection or the form unusable.
    main.failOk = false;
    main.okButton->click();
    EXPECT_TRUE(log.contains(QStringLiteral("main.ok done"))) << "the program goes on";
}

TEST_F(FormTest, EnterPressesTheFocusedOrDefaultButtonAndEscTheCancelButton) {
    main.show();
    settle();
    // Each row gives the control with the focus, the key, and the log entry expected, where an
    // empty string means that nothing is pressed. Return is the main key and Enter the one on the
    // keypad. A focused button wins over the default one: Return on Cancel gives "main.cancel",
    // not "main.ok".
    struct Case {
        QWidget* focus;
        Qt::Key key;
        QString pressed;
        bool searchShown = true;
    } cases[] = {
        {main.edit, Qt::Key_Return, QStringLiteral("main.ok")},
        {main.edit, Qt::Key_Enter, QStringLiteral("main.ok")},
        {main.cancelButton, Qt::Key_Return, QStringLiteral("main.cancel")},
        {main.edit, Qt::Key_Escape, QStringLiteral("main.cancel")},
        // A memo takes Enter itself and presses nothing.
        {main.memo, Qt::Key_Return, QString()},
        // An edit given its own button presses that one, and nothing while it is hidden.
        {main.searchEdit, Qt::Key_Return, QStringLiteral("main.search")},
        {main.searchEdit, Qt::Key_Enter, QStringLiteral("main.search")},
        {main.searchEdit, Qt::Key_Return, QString(), false},
        {main.searchEdit, Qt::Key_Escape, QStringLiteral("main.cancel")},
    };
    for (const Case& c : cases) {
        // Cleared for each row, which also drops the activation entry left by show.
        log.clear();
        // Set anew for each row, so that the row with the hidden button does not affect the next.
        // In that row Enter must not fall back to the OK button either.
        main.searchButton->setVisible(c.searchShown);
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.key);
        const QStringList expected = c.pressed.isEmpty() ? QStringList{} : QStringList{c.pressed};
        QStringList pressed = log;
        // A successful OK logs two entries; dropping the second lets each row name a single one.
        pressed.removeAll(QStringLiteral("main.ok done"));
        EXPECT_EQ(pressed, expected) << c.focus->metaObject()->className() << " " << int(c.key);
    }
}

} // namespace
