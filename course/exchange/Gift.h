#pragma once

#include "course/exchange/BankQuestion.h"
#include "course/exchange/ReadProgress.h"

// GIFT, Moodle's plain-text question format: questions apart by empty lines, an optional name
// ::…::, an optional text format [html] [plain] [markdown] [moodle], and an answer block {…} with
// =right and ~wrong options, #feedback, and the escapes \~ \= \# \{ \} \: \\ and \n.
namespace exchange::gift {

// Tells progress how far it is, and stops with ReadCancelled when progress is cancelled.
ReadQuestions read(const QString& text, ReadProgress* progress = nullptr);
ExportResult write(const std::vector<BankRow>& rows);

// A text with the characters GIFT gives meaning to escaped, line ends as \n.
QString escaped(const QString& text);

} // namespace exchange::gift
