#pragma once

#include "course/exchange/BankQuestion.h"
#include "course/exchange/ReadProgress.h"

// Moodle's XML question format: <quiz> with one <question type="…"> each, its <name>, its
// <questiontext format="…"> and its <answer fraction="…">. A file that declares a document type or
// entities is refused whole (nothing in a question file needs them, and entities can expand beyond
// any memory); a file that is not well-formed is refused whole too, with the line of the fault.
namespace exchange::moodle {

// Throws Error with the reason the file cannot be read; tells progress how far it is, and stops with
// ReadCancelled when progress is cancelled.
ReadQuestions read(const QString& text, ReadProgress* progress = nullptr);
ExportResult write(const std::vector<BankRow>& rows);

} // namespace exchange::moodle
