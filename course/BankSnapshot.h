#pragma once

#include "course/Grading.h"

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// One row of table test as it stood when it was read. Its key is otvet as it stands: it may name no
// letter at all, or an empty answer.
struct BankRow {
    qint64 id = 0;
    QString text;
    std::array<QString, 5> answers; // A to E
    QString key;
};

// The question bank read whole at one moment, looked up by the id an answer line names. The lookup
// matches ids as the question cursor's Locate does, by number, so that an answer line is joined with
// the same question the testing window graded it against.
class BankSnapshot {
public:
    // Every question of table test of the database, in stored order.
    static BankSnapshot read(Database& database);

    void add(BankRow question);
    const BankRow* find(QStringView id) const;
    const BankRow* find(qint64 id) const;
    // The keys for Grading::points: the key of the question the line names, nothing when it is gone.
    Grading::KeyOf keyOf() const;
    qsizetype size() const { return qsizetype(questions.size()); }
    // The question's place in the snapshot, 0 to size() - 1, for tables kept beside it; -1 when no
    // question has the id.
    qsizetype position(QStringView id) const;
    const BankRow& at(qsizetype position) const { return questions[size_t(position)]; }
    // Every row, in stored order.
    const std::vector<BankRow>& rows() const { return questions; }

    // The number an answer line's id stands for; nothing when it is no number.
    static std::optional<qint64> idNumber(QStringView id);

private:
    std::vector<BankRow> questions;
    QHash<qint64, qsizetype> positions;
};
