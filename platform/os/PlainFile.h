#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Files the program keeps in its working directory (result files, skins, lecture pages) are plain
// regular files under their own names. Anyone who can write into such a directory could put a
// symbolic link, a pipe or a directory at one of these names; none of them is ever read or written
// through, so the program never touches a file outside the place its name says.
namespace os {

// What stands at a path, seen without following a symbolic link at the name itself.
enum class EntryKind { Missing, RegularFile, SymbolicLink, Directory, Other };
EntryKind entryKind(const QString& path);

// Throws FileError unless the path names a regular file or nothing at all: what a writer checks.
void requirePlainFileOrNothing(const QString& path);

// The whole content of the regular file at the path. Throws FileError when the file is missing or
// unreadable, when a symbolic link or anything but a regular file stands at the name, or when it is
// longer than maxBytes.
QByteArray readPlainFile(const QString& path, qint64 maxBytes = 64 * 1024 * 1024);
// The same, but a file longer than maxBytes gives nothing instead of an error, so that its reader can
// refuse it in its own words; a file whose size says so is not read at all.
std::optional<QByteArray> readPlainFileWithin(const QString& path, qint64 maxBytes);

// Creates or replaces the regular file at the path with the bytes: they are written beside it,
// forced to the disk and renamed into place, so every failure (a full disk, a size limit, an I/O
// error) throws FileError and leaves the earlier file exactly as it was. A replaced file keeps its
// permissions; a read-only one is not replaced. A symbolic link or anything but a regular file at the
// name is refused, and a link put there while the bytes are written is replaced, never followed.
void writePlainFile(const QString& path, const QByteArray& bytes);

// A write past the process's file size limit (ulimit -f) then fails with an error the program reports
// instead of ending the process. Called once at start-up.
void reportFileSizeLimitAsError();

} // namespace os
