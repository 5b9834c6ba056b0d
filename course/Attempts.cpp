/*
 * Reads a course's attempts from its result folder, turns a typed filter into a selection, and
 * applies and describes that selection. Reading yields the attempts and the refused files side by
 * side; selecting works on copies, so the set that was read can be filtered again. Every selection
 * is put in name order first, and an order by points or date is a stable sort on top of that.
 * Nothing is kept between calls.
 */
#include "course/Attempts.h"

#include "core/ShortDate.h"
#include "course/ResultFile.h"
#include "course/StableOrder.h"
#include "platform/os/DirectoryListing.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <array>
#include <numeric>

namespace Attempts {

namespace {

// Russian collation whatever the process's locale (Qt's collator is ICU's): Ё beside Е, letter case
// ignored. Positions into attempts, by surname, first name and group, equal names in their former
// order.
std::vector<int> nameOrder(const std::vector<Attempt>& attempts) {
    QCollator russian{QLocale(QLocale::Russian, QLocale::Russia)};
    russian.setCaseSensitivity(Qt::CaseInsensitive);
    // The collation keys are made once per attempt, so that the many comparisons of the sort
    // compare ready keys instead of collating the names again.
    std::vector<std::array<QCollatorSortKey, 3>> keys;
    keys.reserve(attempts.size());
    for (const Attempt& attempt : attempts) {
        const ResultSummary& summary = attempt.summary;
        keys.push_back({russian.sortKey(summary.surname), russian.sortKey(summary.firstName),
                        russian.sortKey(summary.group)});
    }
    std::vector<int> order(attempts.size());
    std::iota(order.begin(), order.end(), 0);
    // The first part that differs decides: the first name counts only when the surnames collate as
    // equal, and the group only when both do. Full equality must answer false, as a sort's
    // comparison requires; the stable sort then keeps the former order.
    std::stable_sort(order.begin(), order.end(), [&keys](int left, int right) {
        for (size_t part = 0; part < 3; ++part) {
            const int compared = keys[size_t(left)][part].compare(keys[size_t(right)][part]);
            if (compared != 0) {
                return compared < 0;
            }
        }
        return false;
    });
    return order;
}

// Moves the attempts out in the given order and leaves the source vector with moved-from elements.
// The order must name each position once: a repeated one would yield an emptied attempt.
std::vector<Attempt> reordered(std::vector<Attempt>& attempts, const std::vector<int>& order) {
    std::vector<Attempt> ordered;
    ordered.reserve(attempts.size());
    for (const int from : order) {
        ordered.push_back(std::move(attempts[size_t(from)]));
    }
    return ordered;
}

} // namespace

AttemptSet read(const QString& directory, const std::function<bool(qsizetype, qsizetype)>& progress) {
    const QString folder = directory.isEmpty() ? ResultFile::directory() : directory;
    const QString separated = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    std::vector<os::UnlistedEntry> unlisted;
    const QStringList files = os::listFiles(separated, ResultFile::extension(), &unlisted);
    AttemptSet set;
    // The entries that are no files are refused among the files, in directory order.
    auto nextUnlisted = unlisted.begin();
    // Both lists run in directory order, so a single cursor that never goes back is enough to put
    // each entry before the file it precedes. A null name flushes the rest after the last file.
    const auto refuseUnlistedBefore = [&](const QString* name) {
        for (;
             nextUnlisted != unlisted.end() && (!name || os::precedesInDirectory(nextUnlisted->name, *name));
             ++nextUnlisted) {
            set.refused.push_back({nextUnlisted->name, nextUnlisted->reason});
        }
    };
    for (qsizetype done = 0; done < files.size(); ++done) {
        const QString& file = files[done];
        refuseUnlistedBefore(&file);
        AttemptReading reading = ResultSummaryReader::readAttemptFile(separated + file);
        if (reading.attempt) {
            set.attempts.push_back(std::move(*reading.attempt));
        } else {
            set.refused.push_back({file, reading.refusal});
        }
        // Asked after the file has been stored, so a stop at file 3 of 10 still returns what the
        // first three gave, as attempts or refusals.
        if (progress && !progress(done + 1, files.size())) {
            return set;
        }
    }
    refuseUnlistedBefore(nullptr);
    return set;
}

// An empty text leaves its bound invalid, which select takes as no bound. The first text that is
// no date ends the reading: with 31.02.2024 as the lower bound, wrongDate names From and that
// text, and the upper bound is not looked at. The selection would then seem to have no lower
// bound, so callers must check wrongDate first.
SelectionReading readSelection(const TypedSelection& typed) {
    SelectionReading reading;
    reading.selection.group = typed.group;
    const std::pair<SelectionReading::Bound, const QString&> bounds[] = {
        {SelectionReading::Bound::From, typed.from}, {SelectionReading::Bound::To, typed.to}};
    for (const auto& [bound, text] : bounds) {
        if (text.isEmpty()) {
            continue;
        }
        const QDate date = shortdate::fromText(text);
        if (!date.isValid()) {
            reading.wrongDate = SelectionReading::WrongDate{bound, text};
            return reading;
        }
        (bound == SelectionReading::Bound::From ? reading.selection.from : reading.selection.to) = date;
    }
    return reading;
}

std::vector<Attempt> select(const std::vector<Attempt>& attempts, const AttemptSelection& selection) {
    std::vector<Attempt> kept;
    for (const Attempt& attempt : attempts) {
        const ResultSummary& summary = attempt.summary;
        // The group must match exactly, letter case included, although the name order ignores
        // case.
        if (selection.group && summary.group != *selection.group) {
            continue;
        }
        if ((selection.from.isValid() && summary.date < selection.from) ||
            (selection.to.isValid() && summary.date > selection.to)) {
            continue;
        }
        kept.push_back(attempt);
    }
    // The name order has to come before the sort by points or date, because the stable sort leaves
    // equal keys as it finds them. Points 30, 25, 30 in name order come out as the second, the
    // first and the third attempt.
    std::vector<Attempt> byName = reordered(kept, nameOrder(kept));
    if (selection.order == AttemptSelection::Order::ByPoints) {
        std::vector<qint32> keys;
        for (const Attempt& attempt : byName) {
            keys.push_back(attempt.summary.points);
        }
        return reordered(byName, stableAscendingOrder(keys));
    }
    if (selection.order == AttemptSelection::Order::ByDate) {
        std::vector<QDate> keys;
        for (const Attempt& attempt : byName) {
            keys.push_back(attempt.summary.date);
        }
        return reordered(byName, stableAscendingOrder(keys));
    }
    return byName;
}

QString describe(const AttemptSelection& selection) {
    const QString group =
        selection.group ? QStringLiteral("Группа: %1").arg(*selection.group) : QStringLiteral("Группа: все");
    QString dates;
    if (selection.from.isValid() && selection.to.isValid()) {
        dates = QStringLiteral("даты: с %1 по %2")
                    .arg(shortdate::text(selection.from), shortdate::text(selection.to));
    } else if (selection.from.isValid()) {
        dates = QStringLiteral("даты: с %1").arg(shortdate::text(selection.from));
    } else if (selection.to.isValid()) {
        dates = QStringLiteral("даты: по %1").arg(shortdate::text(selection.to));
    } else {
        dates = QStringLiteral("даты: все");
    }
    // The dates are appended rather than filled in through arg, so a percent sign with a digit in
    // a typed group name stays as typed.
    return group + QStringLiteral("; ") + dates;
}

// With neither group nor dates chosen, the brackets hold "Группа: все; даты: все".
QString noneSelected(const AttemptSelection& selection) {
    return QStringLiteral("Ни одна попытка не подходит под отбор (%1).").arg(describe(selection));
}

QStringList groups(const std::vector<Attempt>& attempts) {
    QStringList present;
    for (const Attempt& attempt : attempts) {
        if (!present.contains(attempt.summary.group)) {
            present << attempt.summary.group;
        }
    }
    return present;
}

} // namespace Attempts
