#pragma once

#include <QString>
#include <functional>

// Files that a window outside the program's own may hold open, such as a lecture page in the page
// editor, move when the program renumbers them; whoever holds one is told, so that it saves where
// its file now is and never over the file that took the old name.
namespace os {
// from is the file's full path before; to its full path now, or empty when the file is gone together
// with what it belonged to.
using FileMoved = std::function<void(const QString& from, const QString& to)>;

// Keeps observer until unwatchFileMoves gets the number returned.
int watchFileMoves(FileMoved observer);
void unwatchFileMoves(int watch);
// Tells every observer, in the order they came.
void tellFileMoved(const QString& from, const QString& to);
} // namespace os
