#pragma once

#include "platform/word/PageEditorHooks.h"
#include "platform/word/WordAutomation.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

class PageEditorWindow;
class QWebEnginePage;
class WordApplication;

namespace editing {

// Generous: the first page of a test program also starts the engine's processes.
inline constexpr int engineTimeout = 60000;

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int timeout = engineTimeout);
// Runs a script in the application's script world of the page and returns its result.
QVariant evaluate(QWebEnginePage* page, const QString& script);
// Waits until the window's page is loaded and editable.
bool waitUntilReady(PageEditorWindow* window);
// The page's body as the engine has it now.
QString bodyHtml(PageEditorWindow* window);
// Types text at the caret the way a keyboard does, Cyrillic included, and waits until the page has it.
bool typeInto(PageEditorWindow* window, const QString& text);
// Presses a key with modifiers in the window's page and lets the page take it.
void pressKey(PageEditorWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses a key that changes the page (Return, Backspace) and waits until the page has changed: keys
// and scripts reach the page by different ways, so a script's round trip alone does not wait for them.
bool pressEditingKey(PageEditorWindow* window, int key);
// Selects the first occurrence of the text on the page.
bool select(PageEditorWindow* window, const QString& text);
// Saves through Ctrl+S and waits until the file is written.
bool saveByKeyboard(PageEditorWindow* window);

// What a reader of the page sees: it is shown in the browser pane's engine, as the lecture viewer shows
// it. text, widths (of the pictures), tables (their row and cell counts), margin (of p.MsoNormal).
QJsonObject showInViewer(const QString& path);

QString writeFile(const QString& path, const QByteArray& bytes);

// The page editor as a program starts it, its boxes answered and noted here, in a working directory
// of its own with a lection directory. Every editor window still open at the end is closed unsaved.
class EditorTest {
public:
    EditorTest();
    ~EditorTest();

    std::unique_ptr<WordApplication> word();
    // A new lecture page the way "Добавить" makes one: the title typed, saved under the file name in the
    // lection directory, zoomed. Its window's page may still be loading.
    void addLecturePage(const QString& title, const QString& file);
    QString lection() const;
    QString path(const QString& relative) const;
    // Waits until the window is closed and deleted.
    static bool waitUntilClosed(PageEditorWindow* window);

    QTemporaryDir directory;
    PageEditorHooks hooks;
    QStringList questions;
    QStringList errors;
    std::deque<bool> answers;
};

} // namespace editing
