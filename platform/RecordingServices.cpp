/*
 * Stands in for the desktop in tests: navigations and questions go into lists, and answers come
 * from a queue filled beforehand. Browser panes get an engine that only notes where it was sent,
 * while the word processor can be absent, recorded or real, as the flags say.
 */
#include "RecordingServices.h"

#include "core/Error.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/word/PageEditorLoader.h"
#include "platform/word/RecordingWord.h"

#include <QWidget>

namespace {
class RecordingBrowser : public BrowserEngine {
public:
    RecordingBrowser(RecordingServices& recording, QWidget* paneWidget)
        : services(recording)
        , pane(paneWidget) {}

    void navigate(const QString& path) override {
        services.navigations.push_back(
            {pane->window()->objectName() + QLatin1Char('.') + pane->objectName(), path});
    }

private:
    // The engine writes into the services that made it, so they must outlive it.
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
    // Each answer serves one question: after a single setNextAnswer(true) the first question gets
    // true and the second false.
    answers.pop_front();
    return yes;
}

QString RecordingServices::nextFileName(const QString& caption, const QString& filter) {
    fileDialogs << caption + QStringLiteral(" | ") + filter;
    if (fileNames.empty()) {
        return {};
    }
    const QString path = fileNames.front();
    fileNames.pop_front();
    return path;
}

std::unique_ptr<WordApplication> RecordingServices::createWordApplication() {
    // Checked first, so wordInstalled set to false throws even when realPageEditor is set.
    if (!wordInstalled) {
        throw Error(QStringLiteral("Word.Application не зарегистрирован."));
    }
    if (realPageEditor) {
        return loadPageEditor(*this);
    }
    return std::make_unique<RecordingWord>(wordCalls);
}
