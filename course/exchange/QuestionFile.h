#pragma once

#include "course/exchange/BankQuestion.h"
#include "course/exchange/ReadProgress.h"

// A question file as a whole: read with its format and encoding found from its content, or written
// for another program in one atomic step.
namespace exchange {

// Larger files are refused before a byte is read: a bank of 100,000 questions takes a few dozen MB.
inline constexpr qint64 maxQuestionFileBytes = 100 * 1024 * 1024;

struct QuestionFile {
    Format format = Format::Gift;
    ReadQuestions questions;
};

// The format a file's content is written in, when it can be told.
std::optional<Format> detectFormat(const QByteArray& bytes);

// Reads the questions of the bytes: UTF-8 with or without its byte order mark; for GIFT and Aiken a
// file that is not valid UTF-8 is taken as Windows-1251, unless some of its lines are UTF-8: such a
// file of two encodings is refused, with a line of each named. Throws Error with a message naming the file
// (shownName) when the file cannot be read at all: binary content, an unknown format, Moodle XML
// that is damaged or not UTF-8, a declared document type.
// A reading watched by progress throws ReadCancelled once progress is cancelled.
QuestionFile parseQuestionFile(const QByteArray& bytes, const QString& shownName,
                               std::optional<Format> format = std::nullopt, ReadProgress* progress = nullptr);
// The same for a file on disk; a file over maxQuestionFileBytes is refused unread.
QuestionFile readQuestionFile(const QString& path, std::optional<Format> format = std::nullopt,
                              ReadProgress* progress = nullptr);

ExportResult encodeQuestions(Format format, const std::vector<BankRow>& rows);
// Writes the rows to the file atomically: the old file stays whole until the new one is complete.
ExportResult writeQuestionFile(const QString& path, Format format, const std::vector<BankRow>& rows);

// What an export says once written: the file, how many rows it holds, the first of the rows left
// out with their reasons and the first of its notes (a message box shows it; the setup tool prints
// every one).
QString exportReport(const QString& path, Format format, const ExportResult& written);

} // namespace exchange
