#pragma once

#include "course/ResultReader.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The complete attempts of a course as the results window would list them: every usersfile/*.dat
// the result reader accepts, in directory order, and the files it refused with their reasons.
struct RefusedFile {
    QString fileName;
    QString reason;
};

struct AttemptSet {
    std::vector<Attempt> attempts;
    std::vector<RefusedFile> refused;
};

// Which attempts, and in which order: by name (surname, then first name, then group, in Russian
// collation, letter case ignored), by points or by date; equal keys keep the order by name, and
// attempts equal in that too keep their order in the set.
struct AttemptSelection {
    enum class Order { ByName, ByPoints, ByDate };
    std::optional<QString> group; // one group as typed, or every group
    QDate from;                   // invalid: no lower bound
    QDate to;                     // invalid: no upper bound
    Order order = Order::ByName;
};

namespace Attempts {
// Reads the directory (ResultFile::directory() when empty). progress, when given, is told
// (done, total) after each file and may return false to stop: the set read so far is returned.
AttemptSet read(const QString& directory = {},
                const std::function<bool(qsizetype done, qsizetype total)>& progress = {});
// The attempts the selection keeps, in its order.
std::vector<Attempt> select(const std::vector<Attempt>& attempts, const AttemptSelection& selection);
// The selection's group and dates as a teacher reads them: "Группа: ИВТ-21; даты: с 01.03.2024".
QString describe(const AttemptSelection& selection);
// What is said, and nothing written, when the selection keeps no attempt.
QString noneSelected(const AttemptSelection& selection);
// The groups present, each once, in their first order.
QStringList groups(const std::vector<Attempt>& attempts);
} // namespace Attempts
