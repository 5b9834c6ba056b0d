/*
 * Keeps observers of file moves in the shared registry and calls them when a move is told.
 */
#include "platform/os/FileMoves.h"

#include "platform/PlatformRegistry.h"

namespace os {

int watchFileMoves(FileMoved observer) {
    PlatformRegistry& registry = PlatformRegistry::instance();
    // Numbers only grow, so the map's key order is the order of registration.
    registry.fileMoveObservers.emplace(++registry.lastFileMoveWatch, std::move(observer));
    return registry.lastFileMoveWatch;
}

void unwatchFileMoves(int watch) {
    PlatformRegistry::instance().fileMoveObservers.erase(watch);
}

void tellFileMoved(const QString& from, const QString& to) {
    // A copy: an observer may come or go meanwhile.
    const std::map<int, FileMoved> observers = PlatformRegistry::instance().fileMoveObservers;
    // An observer removed during this round is still called.
    for (const auto& [watch, observer] : observers) {
        observer(from, to);
    }
}

} // namespace os
