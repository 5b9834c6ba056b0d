#pragma once

#include <QString>
#include <QStringList>

// The result file of one test taker: usersfile/<surname> <first name>.dat, Windows-1251 text with
// CR LF after every line. 43 lines while the attempt is open (40 answer lines, group, surname, first
// name), 47 once it is scored (points, percentage, grade, date).
namespace ResultFile {
// Line positions, counted from 0.
constexpr int answerLines = 40; // lines 0 to 39, one per question button
constexpr int groupLine = 40;
constexpr int surnameLine = 41;
constexpr int firstNameLine = 42;
constexpr int pointsLine = 43;
constexpr int percentageLine = 44;
constexpr int gradeLine = 45;
constexpr int dateLine = 46;
constexpr int openLines = 43;
constexpr int summaryLines = 4;
constexpr int completeLines = openLines + summaryLines;
static_assert(dateLine + 1 == completeLines);

// The taker's name with every character a file name may not hold replaced by "_", so that the file
// always lies directly in usersfile.
QString stem(const QString& takerName);
QString path(const QString& takerName);
// The directory of the result files, with a closing separator, and the files' extension.
QString directory();
inline QString extension() {
    return QStringLiteral(".dat");
}

// The result file's writers. A control character in a line (a line feed, a tab, a NUL) would move the
// fixed lines of the file, so each is written as a blank. Both throw FileError and keep the earlier
// file when the write fails or the name holds anything but a regular file.
void write(const QString& path, const QStringList& lines);
// Ends an attempt: its own 43 lines and the 4 summary lines, written whole in one replacement, with
// usersfile made again when it went away. Never an append: a second attempt under the same name (two
// takers of one name in a lab on a shared folder) may have rewritten the file since, and an append
// would then give that attempt's lines a second summary.
void writeScored(const QString& path, const QStringList& attemptLines, const QStringList& summary);
} // namespace ResultFile

// One of the 40 answer lines: empty while its question is unanswered, else the question's id, one
// blank and the chosen letter ("17 C").
namespace AnswerLine {
struct Parts {
    QString id;     // empty for an empty line
    QString letter; // the one character after the blank; empty when there is none
};
QString compose(const QString& id, const QString& letter);
// The characters before the first blank are the id, the character after it is the letter.
Parts parse(const QString& line);
// The same parts as views into the line, for readers of many lines: nothing is copied.
struct PartViews {
    QStringView id;
    QStringView letter;
};
PartViews parseView(QStringView line);
} // namespace AnswerLine
