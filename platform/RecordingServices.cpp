#include "RecordingServices.h"

#include "platform/browser/BrowserEngine.h"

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
