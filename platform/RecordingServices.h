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
    bool startProgram(const QString& command) override {
        if (missingPrograms.contains(command)) {
            return false;
        }
        startedPrograms << command;
        if (onStartProgram) {
            onStartProgram();
        }
        return true;
    }
    QDate today() override { return date; }
    quint64 clockTicks() override { return ticks++; }

    // The answers the next questions get, in order.
    void setNextAnswer(bool yes) { answers.push_back(yes); }
    // The window a box would have belonged to, for tests of the owner rule.
    QWidget* boxOwner() const { return currentBoxOwner(); }

    QStringList messages;
    QStringList questions;
    QStringList errors;
    QStringList startedPrograms;
    // Programs a start does not find.
    QStringList missingPrograms;
    // Called as a program is started, for tests of what happened before.
    std::function<void()> onStartProgram;
    std::vector<Navigation> navigations;
    // One line per word processor operation; see RecordingWord.
    QStringList wordCalls;
    bool wordInstalled = true;
    // The word processor is the real page editor instead of the recording one; its questions and
    // errors are noted like every other box.
    bool realPageEditor = false;
    QDate date = QDate(2026, 12, 20);
    quint64 ticks = 1;

private:
    std::deque<bool> answers;
};
