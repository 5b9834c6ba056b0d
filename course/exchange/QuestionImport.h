#pragma once

#include "course/exchange/BankQuestion.h"

#include <QSet>

class Database;
class TableCursor;

// Taking the questions of a file into table test: which of them will be added, which not and why,
// and the addition itself, all of it or nothing.
namespace exchange {

struct ImportPlan {
    std::vector<BankQuestion> toAdd;
    std::vector<ReportLine> skipped;
    std::vector<ReportLine> notes;

    // One line per skipped question, then one per note, for a report.
    QStringList lines() const;
    // "Добавлено: N. Пропущено: M." ("Будет добавлено: …" before anything is written).
    QString summary(bool written) const;
};

// The questions to add: every readable one whose text is not a vopros already in the bank nor an
// earlier question of the same file.
ImportPlan planImport(const ReadQuestions& questions, const QSet<QString>& bankTexts);

QSet<QString> bankTexts(Database& database);
// Adds the questions through the bank's cursor over table test in one transaction, in order, and
// gives their rowids; the cursor shows them as its own. On any failure nothing is added and the
// error goes on.
std::vector<qint64> addToBank(TableCursor& bank, const std::vector<BankQuestion>& questions);

} // namespace exchange
