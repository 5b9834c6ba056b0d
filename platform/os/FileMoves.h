#pragma once

#include <QString>
#include <vector>

// Files that a window outside the program's own may hold open, such as a lecture page in the page
// editor, move when the program renumbers them; whoever moves them says where each went, so that the
// caller can tell whoever holds one, which then saves where its file now is and never over the file
// that took the old name.
namespace os {
struct FileMove {
    // The file's full path before.
    QString from;
    // Its full path now, or empty when the file is gone together with what it belonged to.
    QString to;

    bool operator==(const FileMove&) const = default;
};
// In the order they are to be told.
using FileMoves = std::vector<FileMove>;
} // namespace os
