/*
 * Drives the program's controls from a test and lets Qt handle the events that follow. Clicks,
 * triggers, key presses and typing into a line edit end in settle, so a test can check the result
 * straight after the call; typeText alone leaves that to its caller.
 */
#include "RunningProgram.h"

#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

RunningProgram::RunningProgram()
    : program(std::make_unique<Program>(services)) {
    program->start();
    settle();
}

RunningProgram::~RunningProgram() {
    // The program goes while services, which it was built on, is still alive, and settle then
    // delivers what its end left queued.
    program.reset();
    settle();
}

void RunningProgram::settle() {
    // Handling one event can queue another, hence more than one round.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
    }
}

QStringList RunningProgram::entries(const ListBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->itemText(i);
    }
    return texts;
}

QStringList RunningProgram::entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

void RunningProgram::click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void RunningProgram::trigger(QAction* action) {
    action->trigger();
    settle();
}

void RunningProgram::type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    typeText(edit, text);
    settle();
}

void RunningProgram::typeText(QWidget* widget, const QString& text) {
    // QTest::keyClicks knows only ASCII; the students type Cyrillic.
    for (const QChar character : text) {
        // The key code is 0 and the character travels as the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

void RunningProgram::pressKey(QWidget* widget, int key) {
    QTest::keyClick(widget, Qt::Key(key));
    settle();
}
