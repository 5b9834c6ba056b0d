/*
 * Gathers a course's attempts from a result folder, then filters, orders and lists them in memory.
 * Reading turns each listed file into either an attempt or a refusal with its reason, so one
 * unreadable file does not end the run. The other functions take the attempts by const reference
 * and return new lists, so one reading can serve several selections.
 */
#include "course/AttemptSet.h"

#include "course/ResultFile.h"
#include "course/StableOrder.h"
#include "platform/os/DirectoryListing.h"

namespace Attempts {

AttemptSet read(const QString& directory, const std::function<bool(qsizetype, qsizetype)>& progress) {
    const QString folder = directory.isEmpty() ? ResultFile::directory() : directory;
    // File names are joined to the folder by plain concatenation, so the separator has to be there
    // exactly once.
    const QString separated = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    std::vector<os::UnlistedEntry> unlisted;
    const QStringList files = os::listFiles(separated, ResultFile::extension(), &unlisted);
    AttemptSet set;
    // The entries that are no files are refused among the files, in directory order.
    auto nextUnlisted = unlisted.begin();
    // Merges the two lists in one forward pass: it refuses the entries that come before the given
    // name and leaves the cursor at the next one. A null name takes all that are left.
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
        // The count includes the file just read, so the last call says total of total. A stop
        // returns at once, without the entries that would follow.
        if (progress && !progress(done + 1, files.size())) {
            return set;
        }
    }
    refuseUnlistedBefore(nullptr);
    return set;
}

std::vector<Attempt> select(const std::vector<Attempt>& attempts, const AttemptSelection& selection) {
    std::vector<Attempt> kept;
    for (const Attempt& attempt : attempts) {
        const ResultSummary& summary = attempt.summary;
        if (selection.group && summary.group != *selection.group) {
            continue;
        }
        // Both bounds are inclusive: an attempt made on the day of from or of to is kept.
        if ((selection.from.isValid() && summary.date < selection.from) ||
            (selection.to.isValid() && summary.date > selection.to)) {
            continue;
        }
        kept.push_back(attempt);
    }
    std::vector<int> order;
    if (selection.order == AttemptSelection::Order::ByPoints) {
        std::vector<qint32> keys;
        for (const Attempt& attempt : kept) {
            keys.push_back(attempt.summary.points);
        }
        order = stableAscendingOrder(keys);
    } else if (selection.order == AttemptSelection::Order::ByDate) {
        std::vector<QDate> keys;
        for (const Attempt& attempt : kept) {
            keys.push_back(attempt.summary.date);
        }
        order = stableAscendingOrder(keys);
    } else {
        return kept;
    }
    std::vector<Attempt> ordered;
    ordered.reserve(kept.size());
    // The attempts are moved out of kept, so each position may occur in order only once.
    for (const int from : order) {
        ordered.push_back(std::move(kept[size_t(from)]));
    }
    return ordered;
}

QStringList groups(const std::vector<Attempt>& attempts) {
    QStringList present;
    for (const Attempt& attempt : attempts) {
        // Groups are compared exactly, so spellings that differ in letter case are listed
        // separately.
        if (!present.contains(attempt.summary.group)) {
            present << attempt.summary.group;
        }
    }
    return present;
}

} // namespace Attempts
