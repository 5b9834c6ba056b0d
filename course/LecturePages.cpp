/*
 * Ties a lecture's page number to its place in the cursor's rowid list. That place is worked out
 * afresh on each claim or deletion, and the os helpers then move the numbered files to match.
 */
#include "course/LecturePages.h"

#include "core/Error.h"
#include "core/WorkingDirectoryLayout.h"
#include "data/TableCursor.h"
#include "platform/os/NumberedFiles.h"
#include "platform/os/Paths.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace LecturePages {

namespace {
const QString pageSuffix = QStringLiteral(".mht");

std::vector<qint64> lecturesInOrder(TableCursor& lectures) {
    return lectures.rowidsAfter(0, std::numeric_limits<int>::max());
}
} // namespace

QString fileName(int position) {
    return os::numberedFileName(position, pageSuffix);
}

QString path(int position) {
    return os::workPath(QLatin1Char('/') + lecturesFolderName + QLatin1Char('/'), fileName(position));
}

QString directory() {
    return os::workPath(QLatin1Char('\\') + lecturesFolderName + QLatin1Char('\\'));
}

NewPage claimNewPage(TableCursor& lectures) {
    // Positions count from 0, so the count is the first free one: three lectures hold 0 to 2 and
    // the new page gets 3.
    const int position = int(lecturesInOrder(lectures).size());
    return {position, os::keepNumberedFileAside(directory(), pageSuffix, position)};
}

void moveTo(TableCursor& lectures, int position) {
    lectures.first();
    for (int step = 0; step < position; ++step) {
        lectures.next();
    }
}

os::FileMoves deleteCurrent(TableCursor& lectures) {
    const std::vector<qint64> order = lecturesInOrder(lectures);
    const qint64 doomed = lectures.currentRowid();
    // With rowids 4, 7, 9 and 7 current, the distance is 1, so page 1 goes.
    const int position = int(std::find(order.begin(), order.end(), doomed) - order.begin());
    // Read while the record still exists, because the failure message needs it.
    const QString title = lectures.fieldText(QStringLiteral("lection"));
    try {
        // The record's deletion is handed over as a callback, so an Error from it or from the file
        // moves reaches the same handler.
        return os::removeNumberedFile(directory(), pageSuffix, position, int(order.size()),
                                      [&lectures] { lectures.deleteRecord(); });
    } catch (const Error& error) {
        throw Error(QStringLiteral("Лекция «%1» не удалена.\n").arg(title) + error.message());
    }
}

} // namespace LecturePages
