/*
 * Reaches the page editor through entry points looked up in the engine library, and passes each
 * call's outcome and error text through one check. Starting the editor sets a flag in the platform
 * registry; following moved files and waiting for windows look at that flag first and do nothing
 * while it is unset.
 */
#include "platform/word/PageEditorLoader.h"

#include "core/Error.h"
#include "core/LibraryEntry.h"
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
    // Both hooks hold services by reference, so services must outlive their last use.
    hooks.askQuestion = [&services](QWidget* window, const QString& question) {
        bool yes = false;
        services.showBoxesOver(window, [&] { yes = services.questionBox(question); });
        return yes;
    };
    hooks.showError = [&services](QWidget* window, const QString& text) {
        services.showBoxesOver(window, [&] { services.errorBox(text); });
    };
    WordApplication* created = nullptr;
    libraryEntry::require<Error>(factory(hooks, created, error), error);
    std::unique_ptr<WordApplication> application(created);
    // Set only after creation has got past the check above, so a start that throws leaves the flag
    // as it was.
    PlatformRegistry::instance().pageEditorStarted = true;
    return application;
}

void followMovedPageFiles(const os::FileMoves& moves) {
    if (moves.empty() || !PlatformRegistry::instance().pageEditorStarted) {
        return;
    }
    if (const auto follow = engineEntry(engine_entry::followPageFile, nullptr)) {
        QString error;
        // Order matters when moves chain: after A to B, then B to C, a window on A ends at C;
        // reversed, it would stop at B.
        for (const os::FileMove& move : moves) {
            libraryEntry::require<Error>(follow(move.from, move.to, error), error);
        }
    }
}

void waitForPageEditors() {
    if (!PlatformRegistry::instance().pageEditorStarted) {
        return;
    }
    if (const auto wait = engineEntry(engine_entry::waitForPageEditors, nullptr)) {
        QString error;
        libraryEntry::require<Error>(wait(error), error);
    }
}
