#pragma once

#include <QString>
#include <functional>

class QWidget;
class WordApplication;

// What the page editor needs of the program that starts it: the program's question and error boxes,
// shown over the editor's window, so that they go through the program's seam like every other box.
struct PageEditorHooks {
    // Yes or no; true for yes.
    std::function<bool(QWidget* window, const QString& question)> askQuestion;
    std::function<void(QWidget* window, const QString& error)> showError;
};

// The page editor's entry points in the engine's library, as the program resolves them by name.
// The factory makes the automation object (W1); the wait returns once the user has closed every
// editor window, for the end of the program.
using PageEditorFactory = WordApplication* (*)(const PageEditorHooks& hooks);
using PageEditorWait = void (*)();
inline constexpr char pageEditorFactoryName[] = "larventaCreatePageEditor";
inline constexpr char pageEditorWaitName[] = "larventaWaitForPageEditors";
