/*
 * Builds the registry, and later its editor session, each on first use.
 */
#include "engine/EngineRegistry.h"

#include "engine/MhtSchemeHandler.h"
#include "engine/PageEditor.h"

EngineRegistry& EngineRegistry::instance() {
    static EngineRegistry registry;
    return registry;
}

// Defined here because unique_ptr needs the complete session type to delete it.
EngineRegistry::~EngineRegistry() = default;

PageEditorSession& EngineRegistry::editorSession() {
    if (!session) {
        session = std::make_unique<PageEditorSession>();
    }
    return *session;
}
