#pragma once

#include <QStringList>
#include <functional>

class TableCursor;

// The way the windows count a table's records: remember the id of the Last record, go to First and
// step with Next, one per step, until the current id equals the remembered one. The cursor is left
// on the last record. An empty table counts 1, because its Last and First records both read id 0.
// The visitor, when given, sees the cursor on every record counted, the first included.
int countRecords(TableCursor& cursor, const std::function<void(TableCursor&)>& visit = {});

// The walk a window makes to list count records: First, then count times the field's display text and
// Next. Gives the texts read and leaves the cursor where that walk leaves it (on the record count steps
// on, or on the last one with atEnd set when the walk ran past it), reading the records in one
// statement.
QStringList walkFieldTexts(TableCursor& cursor, const QString& field, int count);
