/*
 * Runs each request to the engine library inside libraryEntry::answer, which takes the caller's
 * error string and supplies the returned bool; new objects come back through created.
 */
#include "core/LibraryEntry.h"
#include "engine/MhtSchemeHandler.h"
#include "engine/PageEditorAutomation.h"
#include "engine/PageEditorSession.h"
#include "engine/WebEngineBrowser.h"
#include "platform/EngineEntryPoints.h"

bool larventaCreateWebEngineBrowser(QWidget* pane, BrowserEngine*& created, QString& error) {
    // If the constructor throws, created keeps the caller's value.
    return libraryEntry::answer(error, [&] { created = new WebEngineBrowser(pane); });
}

bool larventaCreatePageEditor(const PageEditorHooks& hooks, WordApplication*& created, QString& error) {
    return libraryEntry::answer(error, [&] {
        // Has to come before the first engine object; repeated calls return at once, so each new
        // editor can make one.
        MhtSchemeHandler::registerScheme();
        created = new PageEditorApplication(hooks);
    });
}

bool larventaWaitForPageEditors(QString& error) {
    return libraryEntry::answer(error, [] { PageEditorSession::instance().waitUntilClosed(); });
}

bool larventaFollowPageFile(const QString& from, const QString& to, QString& error) {
    return libraryEntry::answer(error, [&] { PageEditorSession::instance().followFile(from, to); });
}
