/*
 * Derives the path of a result file from the taker's name, making the name usable as a file name
 * first.
 */
#include "ResultFile.h"

#include "platform/os/Paths.h"

namespace ResultFile {

QString stem(const QString& takerName) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = takerName;
    for (QChar& character : safe) {
        // One character replaces one, so "A/B" becomes "A_B".
        if (forbidden.contains(character) || character.category() == QChar::Other_Control) {
            character = QLatin1Char('_');
        }
    }
    return safe;
}

QString path(const QString& takerName) {
    return os::workPath(QStringLiteral("\\usersfile\\"), stem(takerName) + QStringLiteral(".dat"));
}

} // namespace ResultFile
