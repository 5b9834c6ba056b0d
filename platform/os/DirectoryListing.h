#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace os {
// The order in which an NTFS volume lists a directory: ascending by name with letter case ignored,
// each name upper-cased character by character and then compared by UTF-16 code unit, not by the
// collation of a language. So "Ёлкин" comes before "Андреев" (Ё is U+0401, А is U+0410) and
// "иванов Пётр" sits with "Иванов Иван". Names that differ in letter case only, which NTFS cannot
// hold side by side, follow one another in code unit order, so that the order is the same on every run.
bool precedesInDirectory(const QString& left, const QString& right);

// An entry whose name ends with the extension but that is no file to read, with the reason in Russian:
// a directory, a pipe, a socket, a device, a symbolic link to anything but a file (or to nothing), or a
// name that is not UTF-8 and so cannot be opened by any name the program could show. Its name is shown
// with each byte that is not UTF-8 as \xHH.
struct UnlistedEntry {
    QString name;
    QString reason;
};

// The names (without directory) of the files in the directory whose names end with the extension,
// letter case ignored as Windows matches "*.dat", hidden and read-only files included, in the order
// above. Only files that can be read as files are listed; the other entries of the extension go to
// unlisted, when given, in the same order. No entry is ever opened: a pipe cannot block the listing.
// Empty when the directory does not exist.
QStringList listFiles(const QString& directory, const QString& extension,
                      std::vector<UnlistedEntry>* unlisted = nullptr);

// A listed file with what tells whether it changed since an earlier listing.
struct ListedFile {
    QString name;
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
};
// The same files in the same order, each with its size and modification time, read in the one pass.
std::vector<ListedFile> listFilesWithStamps(const QString& directory, const QString& extension,
                                            std::vector<UnlistedEntry>* unlisted = nullptr);
} // namespace os
