#pragma once

#include "course/ResultSummaryReader.h"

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

// A selection's group and dates as they were typed, in a window's filter or on the command line.
struct TypedSelection {
    std::optional<QString> group; // one group, or every group
    QString from;                 // ДД.ММ.ГГГГ; empty: no lower bound
    QString to;                   // ДД.ММ.ГГГГ; empty: no upper bound
};

// The typed selection read; wrongDate names the first date that is none, and then the selection is
// not to be used.
struct SelectionReading {
    enum class Bound { From, To };
    struct WrongDate {
        Bound bound;
        QString text;
    };
    AttemptSelection selection;
    std::optional<WrongDate> wrongDate;
};

namespace Attempts {
// Reads the directory (ResultFile::directory() when empty). progress, when given, is told
// (done, total) after each file and may return false to stop: the set read so far is returned.
AttemptSet read(const QString& directory = {},
                const std::function<bool(qsizetype done, qsizetype total)>& progress = {});
// The group as given and the dates in the short format, the lower bound checked first; the order by
// name.
SelectionReading readSelection(const TypedSelection& typed);
// The attempts the selection keeps, in its order.
std::vector<Attempt> select(const std::vector<Attempt>& attempts, const AttemptSelection& selection);
// The selection's group and dates as a teacher reads them: "Группа: ИВТ-21; даты: с 01.03.2024".
QString describe(const AttemptSelection& selection);
// What is said, and nothing written, when the selection keeps no attempt.
QString noneSelected(const AttemptSelection& selection);
// The groups present, each once, in their first order.
QStringList groups(const std::vector<Attempt>& attempts);
} // namespace Attempts
