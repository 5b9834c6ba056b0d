#pragma once

#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "course/ItemAnalysis.h"

#include <QString>

// What the setup tool's analyse and check commands read and print: the result files and the bank of
// a working directory, the question table as aligned text or as CSV.
namespace ItemReport {

struct Course {
    AttemptSet results;
    BankSnapshot bank;
};
// Reads DIR/base.mdb's bank and DIR/usersfile; throws DatabaseError when the database cannot be read.
Course read(const QString& directory);

// The table with its columns padded to their widest cell, numbers to the right, the text's start.
QString alignedTable(const ItemAnalysis::Analysis& analysis);
// The table as CSV: ";" between fields, the whole text, each field as every CSV file of ours has it (a
// text that begins as a formula would with an apostrophe before it, quoted when it holds ";", a quote,
// a line break or a blank at an end); a line feed after every row, no byte-order mark, so that a pipe
// gets the header first.
QString csvTable(const ItemAnalysis::Analysis& analysis);
// The test as a whole: «name: value» lines, or with CSV «name;value» lines, a line feed after each.
QString alignedSummary(const ItemAnalysis::Summary& summary);
QString csvSummary(const ItemAnalysis::Summary& summary);

} // namespace ItemReport
