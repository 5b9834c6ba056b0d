#pragma once

#include "course/Attempts.h"
#include "course/Grading.h"
#include "platform/print/PagedTable.h"
#include "platform/spreadsheet/TableWriter.h"

#include <QDate>
#include <optional>

class Database;

// The results taken out of the program: the attempts chosen as a workbook, a CSV file, a PDF file or
// a printed list. The same columns in every form: Группа, Фамилия, Имя, Баллы, Процент, Оценка, Дата,
// Файл.
namespace ResultsExport {

enum class Format { Xlsx, Csv, Pdf };
// The format a file's extension names (".xlsx", ".csv", ".pdf", letter case ignored); nothing else.
std::optional<Format> formatOfFile(const QString& path);
// The format by its name as typed: "xlsx", "csv" or "pdf".
std::optional<Format> formatNamed(const QString& name);

// The course's name as the main window's caption shows it.
QString courseTitle();

// The key of every question of the bank (table test), read once, for marking right answers; an answer
// line finds its question by number, as grading finds it.
Grading::KeyOf bankKeys(Database& database);

// Sheet «Результаты»: one row per attempt, numbers as numbers, the date as a date.
TableWriter::Sheet resultsSheet(const std::vector<Attempt>& attempts);
// Sheet «Ответы»: one row per attempt, its group and name, then one column per answer line, each
// answer whose letter is its question's key marked right.
TableWriter::Sheet answersSheet(const std::vector<Attempt>& attempts, const Grading::KeyOf& keyOf);

// "Попыток: 12; средний балл: 27,5; оценки: «5» — 2, «4» — 3, «3» — 4, «2» — 3".
QString summaryLine(const std::vector<Attempt>& attempts);
// The printed list: the course's name, the group and dates chosen and the day it was printed above
// the table of results, and the summary line below it.
PagedTable printedList(const std::vector<Attempt>& attempts, const AttemptSelection& selection,
                       QDate printed);

// Writes the attempts, already chosen and ordered, in the format. Returns false, with no file
// written, when the progress stopped it; throws FileError when the file cannot be written.
bool write(const QString& path, Format format, const std::vector<Attempt>& attempts,
           const AttemptSelection& selection, const Grading::KeyOf& keyOf, QDate today,
           const TableWriter::Progress& progress = {});

} // namespace ResultsExport
