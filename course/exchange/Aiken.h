#pragma once

#include "course/exchange/BankQuestion.h"
#include "course/exchange/ReadProgress.h"

// Aiken, the plain list of questions Moodle reads: the question's text, its options "A. …" or
// "A) …" one a line, and "ANSWER: X"; questions apart by empty lines. It has no escapes: a text it
// cannot carry (an option over two lines, a question line that would read as an option) is left out
// of an export and reported.
namespace exchange::aiken {

ReadQuestions read(const QString& text, ReadProgress* progress = nullptr);
ExportResult write(const std::vector<BankRow>& rows);

} // namespace exchange::aiken
