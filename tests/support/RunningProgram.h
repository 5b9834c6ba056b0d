#pragma once

#include "app/Program.h"
#include "platform/recording/RecordingServices.h"

#include <QString>
#include <QStringList>
#include <memory>

class ListBox;
class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QWidget;

// The whole program built in the current directory on the recording side of the seam, driven through
// its controls the way a user drives it.
class RunningProgram {
public:
    // Creates the sixteen windows and shows the main window.
    RunningProgram();
    ~RunningProgram();

    Program& operator*() { return *program; }
    Program* operator->() { return program.get(); }

    void click(QAbstractButton* button);
    void trigger(QAction* action);
    void type(QLineEdit* edit, const QString& text);
    void pressKey(QWidget* widget, int key);
    static void typeText(QWidget* widget, const QString& text);
    // Lets queued window-system events (activation, resizes) arrive.
    static void settle();
    // The texts a list or a combo box offers, in their order.
    static QStringList entries(const ListBox* list);
    static QStringList entries(const QComboBox* box);

    RecordingServices services;
    std::unique_ptr<Program> program;
};
