#pragma once

#include <QtGlobal>

class BrowserEngine;
class QString;
class QWidget;
class WordApplication;
struct PageEditorHooks;

// The entry points of the browser engine's library (engine/): the only functions the program reaches
// it through, each resolved by name when the library is first needed, so that start-up never maps Qt
// WebEngine. The library defines them under these very declarations, so a change of type fails to
// compile on one side or the other; each name is its declared function's own.
extern "C" {
// The engine behind one browser pane, drawing into pane. Registers the program's URL scheme before
// the first engine object exists.
Q_DECL_EXPORT BrowserEngine* larventaCreateWebEngineBrowser(QWidget* pane);
// The page editor's automation object (W1); its questions and errors go through the hooks.
Q_DECL_EXPORT WordApplication* larventaCreatePageEditor(const PageEditorHooks& hooks);
// Returns once the user has closed every page editor window, for the end of the program.
Q_DECL_EXPORT void larventaWaitForPageEditors();
// The file from moved to to (empty: it is gone with its lecture); every editor window that holds it
// follows it (os/FileMoves.h).
Q_DECL_EXPORT void larventaFollowPageFile(const QString& from, const QString& to);
}

namespace engine_entry {
// A function type of the library with the name it is exported under.
template<typename Function> struct EntryPoint {
    using Type = Function;
    const char* name;
};

inline constexpr EntryPoint<decltype(&larventaCreateWebEngineBrowser)> createBrowser{
    "larventaCreateWebEngineBrowser"};
inline constexpr EntryPoint<decltype(&larventaCreatePageEditor)> createPageEditor{"larventaCreatePageEditor"};
inline constexpr EntryPoint<decltype(&larventaWaitForPageEditors)> waitForPageEditors{
    "larventaWaitForPageEditors"};
inline constexpr EntryPoint<decltype(&larventaFollowPageFile)> followPageFile{"larventaFollowPageFile"};
} // namespace engine_entry
