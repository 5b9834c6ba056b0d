#include "PageEditorLoader.h"

#include "PageEditorHooks.h"
#include "WordAutomation.h"
#include "core/Error.h"
#include "platform/Services.h"
#include "platform/browser/EngineLibrary.h"

namespace {
bool started = false;
} // namespace

std::unique_ptr<WordApplication> loadPageEditor(Services& services) {
    QString error;
    const auto factory =
        reinterpret_cast<PageEditorFactory>(engineLibraryEntry(pageEditorFactoryName, &error));
    if (!factory) {
        throw Error(QStringLiteral("Редактор страниц не установлен: %1").arg(error));
    }
    PageEditorHooks hooks;
    hooks.askQuestion = [&services](QWidget* window, const QString& question) {
        bool yes = false;
        services.showBoxesOver(window, [&] { yes = services.questionBox(question); });
        return yes;
    };
    hooks.showError = [&services](QWidget* window, const QString& text) {
        services.showBoxesOver(window, [&] { services.errorBox(text); });
    };
    std::unique_ptr<WordApplication> application(factory(hooks));
    started = true;
    return application;
}

void waitForPageEditors() {
    if (!started) {
        return;
    }
    if (const auto wait = reinterpret_cast<PageEditorWait>(engineLibraryEntry(pageEditorWaitName, nullptr))) {
        wait();
    }
}
