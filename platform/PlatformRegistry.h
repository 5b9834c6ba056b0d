#pragma once

#include <QLibrary>
#include <future>

// The platform layer's one place for what lives as long as the process rather than as long as an
// object: the engine's library, opened once and never unloaded, whether the page editor was ever
// started (the end of the program waits for its windows, and files moved are told to them, only then),
// and whether the engine's shared OpenGL context was made. Nothing else in platform/ keeps mutable
// state outside an object's life.
class PlatformRegistry {
public:
    static PlatformRegistry& instance();

    QLibrary engineLibrary;
    // The engine library's load on a thread of its own while the window system's OpenGL is prepared;
    // made before this waits for it, ending with the program too.
    std::future<void> engineLibraryLoading;
    // Whether the OpenGL context the engine shares was made, or left unmade on a display without a GPU.
    bool sharedContextMade = false;
    bool pageEditorStarted = false;

private:
    PlatformRegistry() = default;
};
