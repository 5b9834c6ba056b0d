#pragma once

#include <QString>

namespace os {
// The process's current directory at this moment, as the system writes it, without a trailing separator.
QString currentDirectory();
// The current directory joined with a fixed relative part such as "\usersfile\" or "/lection/". The
// separators of the fixed part become the system's own, so no backslash ever lands in a POSIX file name.
// The name is appended as it is.
QString workPath(const QString& fixedPart, const QString& name = {});
} // namespace os
