#pragma once

#include <QByteArray>

// What the first bytes of a base.mdb say it is: this program's SQLite database, an Access database of
// the older program (whose first page names its Jet or ACE engine from offset 4), or neither. The
// program refuses all but the first with its own message; the launcher and the import tell them apart
// before they open anything.
enum class DatabaseFormat { SQLite, Access, Other };

// Twenty bytes of the file are enough; fewer give Other.
inline DatabaseFormat databaseFormatOf(const QByteArray& head) {
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return DatabaseFormat::SQLite;
    }
    const QByteArray engine = head.mid(4, 15);
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB") {
        return DatabaseFormat::Access;
    }
    return DatabaseFormat::Other;
}
