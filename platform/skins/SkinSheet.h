#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A skin file holds at most this many bytes; a larger one is broken.
inline constexpr qint64 maxSkinFileBytes = 1024 * 1024;

// The style sheet held by a skin file's bytes, or nothing when they are not a sheet Qt reads whole:
// more than maxSkinFileBytes, not UTF-8, a "file:///" reference (Qt would read the sheet from that
// path instead), or text Qt's style sheet parser gives up on. Qt draws the rules it parsed before it
// gave up, so such a sheet would leave the program half styled.
std::optional<QString> skinStyleSheet(const QByteArray& bytes);
