#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// The recording side of the seam: boxes are noted instead of shown (a question takes the answer it
// was told, else "Нет"; a file dialog the path it was told, else none), navigations, word processor
// calls and started programs are listed, and the clock reads what the test sets.
class RecordingServices : public Services {
public:
    struct Navigation {
        QString pane; // "Form1.WebBrowser1"
        QString path;
    };

    void messageBox(const QString& text) override { messages << text; }
    void warningBox(const QString& text) override { warnings << text; }
    bool questionBox(const QString& text) override;
    void errorBox(const QString& text) override { errors << text; }
    std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) override;
    std::unique_ptr<WordApplication> createWordApplication() override;
    void followMovedFiles(const os::FileMoves& moves) override;
    void startShellScript(const QString& fileName, const QByteArray& text) override {
        startedPrograms << fileName;
        startedScripts << text;
        if (onStartProgram) {
            onStartProgram();
        }
    }
    // A file dialog takes the choice it was told, else it is cancelled.
    QString openFileName(const QString& caption, const QString& filter) override;
    SaveChoice saveFileName(const QString& caption, const QString& suggested,
                            const QStringList& filters) override;
    // The preview's pages are drawn into a PDF document instead of shown.
    void printPreview(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint) override;
    // Work started while work is held waits until it is released, or until its thread is asked to
    // stop: a test acts while the work is under way.
    std::jthread startWork(std::function<void()> work) override;
    void holdWork();
    void releaseWork();
    QDate today() override { return date; }
    quint64 clockTicks() override { return ticks++; }

    // The answers the next questions get, in order.
    void setNextAnswer(bool yes) { answers.push_back(yes); }
    void setNextSaveChoice(const SaveChoice& choice) { saveChoices.push_back(choice); }
    // The paths the next file dialogs give, in order, opening or saving; a dialog with none left is
    // cancelled.
    void setNextFileName(const QString& path) { saveChoices.push_back({path, QString()}); }

    QStringList messages;
    QStringList warnings;
    QStringList questions;
    QStringList errors;
    // The file of every script started, and the text that ran.
    QStringList startedPrograms;
    QByteArrayList startedScripts;
    // One line per file dialog: its caption, the suggested name and the filters, split by "|" (the
    // filters joined by ";").
    QStringList fileDialogs;
    // The title of every preview, and the last one's pages as a PDF document.
    QStringList previews;
    QByteArray previewedPdf;
    // Called as a program is started, for tests of what happened before.
    std::function<void()> onStartProgram;
    std::vector<Navigation> navigations;
    // One line per word processor operation; see RecordingWord.
    QStringList wordCalls;
    // Every file the word processor's windows were told to follow, in order; with the real page editor
    // (pageEditor), its windows are told too.
    os::FileMoves movedFiles;
    bool wordInstalled = true;
    // Makes the word processor instead of the recording one: a test that drives the real page editor
    // gives loadPageEditor (platform/word/PageEditorLoader.h), whose questions and errors are then
    // noted like every other box.
    std::function<std::unique_ptr<WordApplication>(Services&)> pageEditor;
    QDate date = QDate(2026, 12, 20);
    quint64 ticks = 1;

private:
    SaveChoice nextChoice();

    struct WorkGate {
        std::mutex mutex;
        std::condition_variable_any released;
        bool held = false;
    };
    std::shared_ptr<WorkGate> workGate = std::make_shared<WorkGate>();

    std::deque<bool> answers;
    std::deque<SaveChoice> saveChoices;
};
