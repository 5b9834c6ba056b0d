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
// compile on one side or the other; each name is its declared function's own. Each keeps to the
// convention of core/LibraryEntry.h: false with the reason in error, nothing thrown.
extern "C" {
// The engine behind one browser pane, drawing into pane. Registers the program's URL scheme before
// the first engine object exists.
Q_DECL_EXPORT bool larventaCreateWebEngineBrowser(QWidget* pane, BrowserEngine*& created, QString& error);
// The page editor's automation object (W1); its questions and errors go through the hooks.
Q_DECL_EXPORT bool larventaCreatePageEditor(const PageEditorHooks& hooks, WordApplication*& created,
                                            QString& error);
// Returns once the user has closed every page editor window, for the end of the program.
Q_DECL_EXPORT bool larventaWaitForPageEditors(QString& error);
// The file from moved to to (empty: it is gone with its lecture); every editor window that holds it
// follows it (Services::followMovedFiles).
Q_DECL_EXPORT bool larventaFollowPageFile(const QString& from, const QString& to, QString& error);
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
