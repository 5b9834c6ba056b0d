#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace os {
// The whole content of a regular file of at most maxBytes, or nothing when the path names a link, a
// device, a pipe, a directory or a larger file, or cannot be read. A link is never followed and a
// pipe or device is never waited on, so whatever stands at the path, reading costs at most maxBytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);
} // namespace os
