/*
 * Names and writes the result files, and composes and splits their answer lines. Both writers go
 * through write, which cleans a copy of the lines, so the caller's list stays as it was.
 */
#include "course/ResultFile.h"

#include "core/WorkingDirectoryLayout.h"
#include "platform/os/Paths.h"
#include "platform/os/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace ResultFile {

namespace {
QStringList withoutControls(QStringList lines) {
    for (QString& line : lines) {
        for (QChar& character : line) {
            // Replaced one for one, so a line keeps its length and the list its line count.
            if (character.category() == QChar::Other_Control) {
                character = QLatin1Char(' ');
            }
        }
    }
    return lines;
}
} // namespace

QString stem(const QString& takerName) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = takerName;
    for (QChar& character : safe) {
        if (forbidden.contains(character) || character.category() == QChar::Other_Control) {
            character = QLatin1Char('_');
        }
    }
    return safe;
}

QString path(const QString& takerName) {
    return os::workPath(QLatin1Char('\\') + resultsFolderName + QLatin1Char('\\'),
                        stem(takerName) + extension());
}

QString directory() {
    return os::workPath(QLatin1Char('\\') + resultsFolderName + QLatin1Char('\\'));
}

void write(const QString& path, const QStringList& lines) {
    os::writeLines(path, withoutControls(lines));
}

void writeScored(const QString& path, const QStringList& attemptLines, const QStringList& summary) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Keeping only the first 43 lines drops a summary already in the list: 47 lines come out as
    // 47, not 51. The list must hold at least 43, or the points land above pointsLine.
    write(path, attemptLines.mid(0, openLines) + summary);
}

} // namespace ResultFile

namespace AnswerLine {

QString compose(const QString& id, const QString& letter) {
    return id + QLatin1Char(' ') + letter;
}

PartViews parseView(QStringView line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        return {line, QStringView()};
    }
    // For "17 C" the blank is at 2, giving "17" and "C"; "17 " gives an empty letter.
    return {line.left(blank), line.mid(blank + 1, 1)};
}

Parts parse(const QString& line) {
    // The views point into line, so toString copies them for the caller to keep.
    const PartViews parts = parseView(line);
    return {parts.id.toString(), parts.letter.toString()};
}

} // namespace AnswerLine
