#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Text files as the program keeps them: Windows-1251, every line ended by CR LF, no byte order mark.
// Every write replaces the file as a whole and atomically, so a crash or a full disk leaves either the
// old file or the new one, never a torn one. Only regular files are read or written: a symbolic link
// or anything else at the name is refused (os::writePlainFile, os::readPlainFile).
namespace os {
QByteArray encodeLines(const QStringList& lines);
QStringList decodeLines(const QByteArray& bytes);
// The first byte that Windows-1251 gives no character, with its line counted from 1 as decodeLines
// counts lines; nothing when the bytes are all Windows-1251 text.
struct UndefinedByte {
    qsizetype line;
    unsigned char byte;
};
std::optional<UndefinedByte> firstUndefinedByte(const QByteArray& bytes);

// Creates or replaces the file. Throws FileError, leaving any earlier file untouched.
void writeLines(const QString& path, const QStringList& lines);
} // namespace os
