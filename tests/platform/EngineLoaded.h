#pragma once

#include <QFile>

// Whether Qt WebEngine has been brought into this process: the program links it nowhere and loads it
// only when a page or the page editor first needs it.
inline bool engineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
