#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the page editor needs of the program that starts it: the program's question and error boxes,
// shown over the editor's window, so that they go through the program's seam like every other box.
struct PageEditorHooks {
    // Yes or no; true for yes.
    std::function<bool(QWidget* window, const QString& question)> askQuestion;
    std::function<void(QWidget* window, const QString& error)> showError;
};
