#include "platform/word/PageEditorLoader.h"

#include "core/Error.h"
#include "platform/EngineEntryPoints.h"
#include "platform/PlatformRegistry.h"
#include "platform/Services.h"
#include "platform/browser/EngineLibrary.h"
#include "platform/word/PageEditorHooks.h"
#include "platform/word/WordAutomation.h"

std::unique_ptr<WordApplication> loadPageEditor(Services& services) {
    QString error;
    const auto factory = engineEntry(engine_entry::createPageEditor, &error);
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
    PlatformRegistry::instance().pageEditorStarted = true;
    return application;
}

void followMovedPageFiles(const os::FileMoves& moves) {
    if (moves.empty() || !PlatformRegistry::instance().pageEditorStarted) {
        return;
    }
    if (const auto follow = engineEntry(engine_entry::followPageFile, nullptr)) {
        for (const os::FileMove& move : moves) {
            follow(move.from, move.to);
        }
    }
}

void waitForPageEditors() {
    if (!PlatformRegistry::instance().pageEditorStarted) {
        return;
    }
    if (const auto wait = engineEntry(engine_entry::waitForPageEditors, nullptr)) {
        wait();
    }
}
