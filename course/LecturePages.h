#pragma once

#include "platform/os/FileMoves.h"

#include <QString>

class TableCursor;

// The lecture pages: the lecture at position k of the lectures cursor, 0 for the first, has its page
// lection/k.mht, which is how the viewer finds it. These keep the pages in step with the positions.
namespace LecturePages {
// The bare file name of the page of position k: "k.mht".
QString fileName(int position);
// The page's full path, with the system's separators.
QString path(int position);
// The directory the pages are saved in, with a closing separator.
QString directory();

// The position a new lecture takes, last in cursor order: 0 in an empty table. Whatever stands under
// that page number belongs to no lecture and is kept under another name, so that the new page writes
// over nothing; whoever holds that file open is to follow it (moved).
struct NewPage {
    int position;
    os::FileMoves moved;
};
NewPage claimNewPage(TableCursor& lectures);
// Makes the lecture at the position current.
void moveTo(TableCursor& lectures, int position);
// Deletes the current lecture and its page in one step: the pages of the later lectures move down one
// number with them, or, when anything fails, every page stays where it was and the lecture stays too.
// Returns where each page went, for whoever holds one open.
os::FileMoves deleteCurrent(TableCursor& lectures);
} // namespace LecturePages
