#pragma once

#include "course/exchange/BankQuestion.h"

// Moodle's XML question format: <quiz> with one <question type="…"> each, its <name>, its
// <questiontext format="…"> and its <answer fraction="…">. A file that declares a document type or
// entities is refused whole (nothing in a question file needs them, and entities can expand beyond
// any memory); a file that is not well-formed is refused whole too, with the line of the fault.
namespace exchange::moodle {

// Throws Error with the reason the file cannot be read.
ReadQuestions read(const QString& text);
ExportResult write(const std::vector<BankRow>& rows);

} // namespace exchange::moodle
