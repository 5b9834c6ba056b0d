#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a test reads back of the files that it or the program wrote, by path.

// The whole file; empty when it cannot be read.
QByteArray fileContents(const QString& path);

// The names in a folder, hidden and system entries too, sorted by name with letter case counted.
QStringList entriesOf(const QString& folder);
