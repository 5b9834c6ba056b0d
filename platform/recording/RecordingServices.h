#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <deque>
#include <vector>

// The recording side of the seam: boxes are noted instead of shown (a question takes the answer it
// was told, else "Нет"), navigations, word processor calls and started programs are listed, and the
// clock reads what the test sets.
class RecordingServices : public Services {
public:
    struct Navigation {
        QString pane; // "Form1.WebBrowser1"
        QString path;
    };

    void messageBox(const QString& text) override { messages << text; }
    bool questionBox(const QString& text) override;
    void errorBox(const QString& text) override { errors << text; }
    std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) override;
    std::unique_ptr<WordApplication> createWordApplication() override;
    void startProgram(const QString& command) override {
        startedPrograms << command;
        if (onStartProgram) {
            onStartProgram();
        }
    }
    QDate today() override { return date; }
    quint64 clockTicks() override { return ticks++; }

    // The answers the next questions get, in order.
    void setNextAnswer(bool yes) { answers.push_back(yes); }
    QStringList messages;
    QStringList questions;
    QStringList errors;
    QStringList startedPrograms;
    // Called as a program is started, for tests of what happened before.
    std::function<void()> onStartProgram;
    std::vector<Navigation> navigations;
    // One line per word processor operation; see RecordingWord.
    QStringList wordCalls;
    bool wordInstalled = true;
    // Makes the word processor instead of the recording one: a test that drives the real page editor
    // gives loadPageEditor (platform/word/PageEditorLoader.h), whose questions and errors are then
    // noted like every other box.
    std::function<std::unique_ptr<WordApplication>(Services&)> pageEditor;
    QDate date = QDate(2026, 12, 20);
    quint64 ticks = 1;

private:
    std::deque<bool> answers;
};
