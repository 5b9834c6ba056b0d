#include "platform/recording/RecordingServices.h"

#include "core/Error.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/recording/RecordingWord.h"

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

std::unique_ptr<WordApplication> RecordingServices::createWordApplication() {
    if (!wordInstalled) {
        throw Error(QStringLiteral("Word.Application не зарегистрирован."));
    }
    if (pageEditor) {
        return pageEditor(*this);
    }
    return std::make_unique<RecordingWord>(wordCalls);
}
