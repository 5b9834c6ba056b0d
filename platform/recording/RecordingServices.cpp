/*
 * Notes the calls made to it in public lists instead of acting on the desktop, and answers
 * questions and file dialogs from queues filled beforehand, front first. Work still runs on a real
 * thread, but behind a gate that holdWork shuts and releaseWork opens.
 */
#include "platform/recording/RecordingServices.h"

#include "core/Error.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/recording/RecordingWord.h"
#include "platform/word/PageEditorLoader.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QWidget>

namespace {
class RecordingBrowser : public BrowserEngine {
public:
    RecordingBrowser(RecordingServices& recording, QWidget* paneWidget)
        : services(recording)
        , pane(paneWidget) {}

    // Both the services and the pane are used at each call, so they must outlive this object.
    void navigate(const QString& path) override {
        services.navigations.push_back(
            {pane->window()->objectName() + QLatin1Char('.') + pane->objectName(), path});
    }

private:
    RecordingServices& services;
    QWidget* pane;
};
} // namespace

std::unique_ptr<BrowserEngine> RecordingServices::browserEngine(QWidget* pane) {
    return std::make_unique<RecordingBrowser>(*this, pane);
}

bool RecordingServices::questionBox(const QString& text) {
    questions << text;
    if (answers.empty()) {
        return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

Services::SaveChoice RecordingServices::nextChoice() {
    if (saveChoices.empty()) {
        return {};
    }
    SaveChoice choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
}

QString RecordingServices::openFileName(const QString& caption, const QString& filter) {
    // The empty middle field keeps the three-part form of saveFileName, and Qt's ";;" between
    // filters becomes the same ";".
    fileDialogs << QStringList{caption, QString(), filter.split(QStringLiteral(";;")).join(QLatin1Char(';'))}
                       .join(QLatin1Char('|'));
    return nextChoice().path;
}

std::unique_ptr<WordApplication> RecordingServices::createWordApplication() {
    // Checked before pageEditor, so a word processor marked as not installed fails even when the
    // real editor is set.
    if (!wordInstalled) {
        throw Error(QStringLiteral("Word.Application не зарегистрирован."));
    }
    if (pageEditor) {
        return pageEditor(*this);
    }
    return std::make_unique<RecordingWord>(wordCalls);
}

void RecordingServices::followMovedFiles(const os::FileMoves& moves) {
    movedFiles.insert(movedFiles.end(), moves.begin(), moves.end());
    if (pageEditor) {
        followMovedPageFiles(moves);
    }
}

Services::SaveChoice RecordingServices::saveFileName(const QString& caption, const QString& suggested,
                                                     const QStringList& filters) {
    fileDialogs << QStringList{caption, suggested, filters.join(QLatin1Char(';'))}.join(QLatin1Char('|'));
    return nextChoice();
}

void RecordingServices::printPreview(const QString& title,
                                     const std::function<void(QPagedPaintDevice&)>& paint) {
    previews << title;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        paint(writer);
    }
    previewedPdf = buffer.data();
}

std::jthread RecordingServices::startWork(std::function<void()> work) {
    // The thread shares ownership of the gate and captures no pointer to the services, so its wait
    // does not depend on their lifetime.
    return std::jthread([gate = workGate, work = std::move(work)](const std::stop_token& stop) {
        {
            std::unique_lock lock(gate->mutex);
            // A stop request ends the wait without cancelling anything: work still runs, on this
            // thread, and a held thread can then be joined.
            gate->released.wait(lock, stop, [&gate] { return !gate->held; });
        }
        work();
    });
}

void RecordingServices::holdWork() {
    const std::lock_guard lock(workGate->mutex);
    // Only work that has not yet passed the gate is held; work already running goes on.
    workGate->held = true;
}

void RecordingServices::releaseWork() {
    {
        const std::lock_guard lock(workGate->mutex);
        // held changes under the mutex so that a thread between testing it and going to sleep
        // cannot miss the release.
        workGate->held = false;
    }
    workGate->released.notify_all();
}
