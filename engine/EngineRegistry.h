#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class MhtSchemeHandler;
class PageEditorSession;

// The engine library's one place for what lives as long as the process: the URL scheme is registered
// once, the profile's one handler, the page editor's session (its windows outlive every automation
// object, as Word outlives the program that drove it) and what the editor's dialogs remember between
// windows. Nothing else in engine/ keeps mutable state outside an object's life.
class EngineRegistry {
public:
    static EngineRegistry& instance();
    ~EngineRegistry();

    // Made at the first call.
    PageEditorSession& editorSession();

    bool schemeRegistered = false;
    // Owned by the engine's default profile, so it goes away with the engine whatever outlives it.
    QPointer<MhtSchemeHandler> schemeHandler;
    // Where the last picture put into a page came from; the home directory until then.
    QString lastPictureDirectory;

private:
    EngineRegistry() = default;
    std::unique_ptr<PageEditorSession> session;
};
