#pragma once

#include <QString>

namespace os {
// Removes a file so that it can be taken back: into the desktop's trash (the Recycle Bin, the
// freedesktop.org trash of the user), or deleted where there is no trash to take it. Returns whether
// the file is gone from its directory; a file that cannot be moved or deleted stays where it is.
bool moveToTrash(const QString& path);
} // namespace os
