/*
 * Drives a page editor window as a user would: key presses and input method text go to the web
 * view's focus proxy, and scripts read back what the page has become. Page scripts answer
 * asynchronously, so the helpers rest on evaluate and waitUntil, which spin a local event loop
 * until an answer, a condition or a timeout ends it. EditorTest fills the editor's hooks, taking
 * answers to questions from a queue and noting errors in a list, and its destructor cleans up the
 * session that tests share. showInViewer loads a saved file in a separate browser view and reports
 * what was rendered there.
 */
#include "EditorTesting.h"

#include "engine/PageEditorSession.h"
#include "engine/PageEditorWindow.h"
#include "engine/WebEngineBrowser.h"
#include "platform/EngineEntryPoints.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace editing {

// A timeout gives an invalid QVariant, which callers convert to an empty string, false or 0.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    QEventLoop loop;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    // The loop is the timer's context object: once an early answer lets the function return, the
    // loop is gone and the shot is dropped.
    QTimer::singleShot(engineTimeout, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

bool waitUntil(const std::function<bool()>& condition, int timeout) {
    // An event loop of its own, never QTest::qWaitFor: that sleeps between rounds of events, and the
    // engine's work, which comes in many small rounds, then crawls.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // A condition that already holds returns without entering the loop. It is called at least
    // twice in any case, so it must bear repeating.
    if (!condition()) {
        poll.start(5);
        loop.exec();
    }
    // Asked anew, so the result tells the state at return, whether a poll or the timeout ended the
    // loop.
    return condition();
}

// Any stage other than Loading and Waiting ends the wait, so a window that settles elsewhere gives
// false at once instead of using up the timeout.
bool waitUntilReady(PageEditorWindow* window) {
    waitUntil([window] {
        return window->stage() != PageEditorWindow::Stage::Loading &&
               window->stage() != PageEditorWindow::Stage::Waiting;
    });
    return window->stage() == PageEditorWindow::Stage::Ready;
}

QString bodyHtml(PageEditorWindow* window) {
    return evaluate(window->view()->page(), QStringLiteral("document.body.innerHTML")).toString();
}

// Any change of innerText counts as success, not the presence of this very text.
bool typeInto(PageEditorWindow* window, const QString& text) {
    const QString before =
        evaluate(window->view()->page(), QStringLiteral("document.body.innerText")).toString();
    QWidget* proxy = window->view()->focusProxy();
    // QTest::keyClicks knows only Latin letters; a committed input method text is what a Russian
    // keyboard layout gives the page.
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(proxy, &input);
    return waitUntil([&] {
        return evaluate(window->view()->page(), QStringLiteral("document.body.innerText")).toString() !=
               before;
    });
}

void pressKey(PageEditorWindow* window, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window->view()->focusProxy(), Qt::Key(key), modifiers);
    // The page takes keys on its own time; a round trip to it comes back after them.
    evaluate(window->view()->page(), QStringLiteral("1"));
}

// Compares markup rather than text, since a key may alter the structure alone. One that leaves the
// markup as it was costs the whole timeout and gives false.
bool pressEditingKey(PageEditorWindow* window, int key) {
    const auto markup = [window] {
        return evaluate(window->view()->page(), QStringLiteral("document.body.innerHTML")).toString();
    };
    const QString before = markup();
    QTest::keyClick(window->view()->focusProxy(), Qt::Key(key));
    return waitUntil([&] { return markup() != before; });
}

// A match must lie within one text node: once "Тема" is bold, "Тема лекции" is split over two
// nodes and is not found.
bool select(PageEditorWindow* window, const QString& text) {
    // The text goes in as a one-element JSON array indexed at once, as in ["Тема"][0], so quotes
    // and backslashes arrive escaped.
    const QString script =
        QStringLiteral(R"((function (wanted) {
        var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            var at = node.data.indexOf(wanted);
            if (at < 0) continue;
            var range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + wanted.length);
            var selection = window.getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            return true;
        }
        return false;
    })(%1[0]))")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)));
    return evaluate(window->view()->page(), script).toBool();
}

bool saveByKeyboard(PageEditorWindow* window) {
    QSignalSpy saved(window, &PageEditorWindow::saved);
    QTest::keyClick(window->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    return saved.wait(engineTimeout);
}

// A failed or late load gives an empty object, so a caller's check on any key then sees an empty
// value.
QJsonObject showInViewer(const QString& path) {
    QWidget pane;
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    pane.resize(640, 480);
    pane.show();
    WebEngineBrowser viewer(&pane);
    viewer.navigate(path);
    QSignalSpy loaded(viewer.view(), &QWebEngineView::loadFinished);
    if (!loaded.wait(engineTimeout) || !loaded.first().first().toBool()) {
        return {};
    }
    // naturalWidth is the decoded picture's own width and is 0 for one that did not load, so the
    // widths prove that the pictures arrived.
    const QString inspection = QStringLiteral(R"(JSON.stringify({
        text: document.body ? document.body.innerText : '',
        widths: Array.from(document.images, function (image) { return image.naturalWidth; }),
        tables: Array.from(document.querySelectorAll('table'), function (table) {
            return [table.rows.length, table.rows.length ? table.rows[0].cells.length : 0];
        }),
        margin: (function () {
            var paragraph = document.querySelector('p.MsoNormal');
            return paragraph ? getComputedStyle(paragraph).marginLeft : '';
        })()
    }))");
    return QJsonDocument::fromJson(evaluate(viewer.view()->page(), inspection).toString().toUtf8()).object();
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

EditorTest::EditorTest() {
    QDir(directory.path()).mkdir(QStringLiteral("lection"));
    // Answers are used front first. With none queued the answer is no, and the question is noted
    // all the same.
    hooks.askQuestion = [this](QWidget*, const QString& question) {
        questions << question;
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    };
    hooks.showError = [this](QWidget*, const QString& error) { errors << error; };
}

EditorTest::~EditorTest() {
    for (PageEditorWindow* window : PageEditorSession::instance().windows()) {
        window->discard();
    }
    // No event loop runs here, so pending deletions are delivered by hand, before the session's
    // visibility and directory are reset for the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PageEditorSession::instance().setVisible(false);
    PageEditorSession::instance().setFileOpenDirectory({});
}

std::unique_ptr<WordApplication> EditorTest::word() {
    WordApplication* created = nullptr;
    QString error;
    EXPECT_TRUE(larventaCreatePageEditor(hooks, created, error)) << error.toStdString();
    return std::unique_ptr<WordApplication>(created);
}

// The application object goes at the end of this function. The window outlives it and is reached
// through PageEditorSession.
void EditorTest::addLecturePage(const QString& title, const QString& file) {
    std::unique_ptr<WordApplication> word = this->word();
    word->setVisible(true);
    word->documents().add();
    word->selection().typeText(title);
    // The file name is a bare one, so the directory has to be set before saveAs.
    word->changeFileOpenDirectory(lection());
    word->activeDocument().saveAs(file);
    word->activeWindowZoom().setPercentage(75);
}

QString EditorTest::lection() const {
    return QDir(directory.path()).filePath(QStringLiteral("lection"));
}

QString EditorTest::path(const QString& relative) const {
    return QDir(directory.path()).filePath(relative);
}

bool EditorTest::waitUntilClosed(PageEditorWindow* window) {
    // QPointer turns null when the window object is destroyed, so this waits for deletion and not
    // just for hiding.
    QPointer<PageEditorWindow> watched(window);
    // A window closed by the test's own code is deleted at the test's level, not inside a loop of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return waitUntil([&] { return watched.isNull(); });
}

} // namespace editing
