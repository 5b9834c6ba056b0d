#pragma once

#include "platform/os/FileMoves.h"

#include <QString>
#include <functional>

// Files that stand for the entries of a list by position: in one directory, the file of entry k is named
// k in decimal followed by a suffix ("0.mht", "1.mht", …). A number without a file is an entry without one.
namespace os {
QString numberedFileName(int number, const QString& suffix);

// Takes entry `position` out of a list of `count` entries together with its file: the files of the later
// entries move down one number, in ascending order, and then `commit` removes the entry itself. When a
// rename or the commit fails, the files already moved go back in reverse order and the error is thrown: a
// FileError that names the rename that failed, or the commit's own error. The file of the removed entry is
// kept under another name until the commit has succeeded, so no file is lost on any path; should putting
// the files back fail as well, the FileError says where each of them lies. Returns, for whoever holds one
// of the files open, where each went once the commit has succeeded: the removed entry's file first (gone),
// then each later number in ascending order, a number without a file included.
FileMoves removeNumberedFile(const QString& directory, const QString& suffix, int position, int count,
                             const std::function<void()>& commit);

// Frees a number for a new entry's file. A file already under it belongs to no entry, yet may hold work
// (a page saved for an entry that was never recorded): it is kept under the first free name of
// "<number>.old<suffix>", "<number>.old-2<suffix>", … Returns that move, or none when the number was
// free. Throws FileError when the file cannot be moved.
FileMoves keepNumberedFileAside(const QString& directory, const QString& suffix, int number);
} // namespace os
