#pragma once

#include <QString>
#include <QStringList>

// The result file of one test taker: usersfile/<surname> <first name>.dat, Windows-1251 text with
// CR LF after every line. 43 lines while the attempt is open (40 answer lines, group, surname, first
// name), 47 once it is scored (points, percentage, grade, date).
namespace ResultFile {
constexpr int answerLines = 40;
constexpr int openLines = 43;
constexpr int completeLines = 47;

// The taker's name with every character a file name may not hold replaced by "_", so that the file
// always lies directly in usersfile.
QString stem(const QString& takerName);
QString path(const QString& takerName);

// The result file's writers. A control character in a line (a line feed, a tab, a NUL) would move the
// fixed lines of the file, so each is written as a blank. Both throw FileError and keep the earlier
// file when the write fails or the name holds anything but a regular file.
void write(const QString& path, const QStringList& lines);
void append(const QString& path, const QStringList& lines);
} // namespace ResultFile
