#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The summary of one scored attempt as the results window lists it: lines 41 to 47 of its result
// file (group, surname, first name, points, percentage, grade, date).
struct ResultSummary {
    QString group;
    QString surname;
    QString firstName;
    qint32 points = 0;
    qint32 percentage = 0;
    qint32 grade = 0;
    QDate date;
};

// A scored attempt whole: its summary and its 40 answer lines as they stand in the file.
struct Attempt {
    QString fileName; // the file's name in usersfile, when read from there
    ResultSummary summary;
    QStringList answerLines;
};

// What a result file gives the results window: its summary, or the reason it cannot be listed, in
// Russian and naming the line (an attempt still open, a line that is no number or no date, a text too
// long for the table). Reading never throws and never fails otherwise, whatever the bytes.
struct ResultReading {
    std::optional<ResultSummary> summary;
    QString refusal;
    // The refusal is an attempt not handed in yet (43 lines), which is no fault of the file.
    bool stillOpen = false;
};

struct AttemptReading {
    std::optional<Attempt> attempt;
    QString refusal;
};

namespace ResultSummaryReader {
// A result file larger than this is no result file: it is refused unread.
constexpr qint64 largestFile = 1024 * 1024;

// The file's bytes as they lie on disk: Windows-1251 text with CR LF line ends.
ResultReading read(const QByteArray& bytes);
// The file's lines, already decoded.
ResultReading read(const QStringList& lines);
// The file at the path, read as the program's text files are; a file that cannot be read, or is too
// large to be a result file, is refused with the reason.
ResultReading readFile(const QString& path);

// The file's reading with the answer lines kept; a file the summary reader refuses is refused alike.
AttemptReading readAttemptFile(const QString& path);
} // namespace ResultSummaryReader
