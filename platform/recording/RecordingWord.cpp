/*
 * Every call appends one line to the caller's string list, so the list ends up holding the
 * operations in the order they were made. The accessors log themselves and return this same object
 * as the narrower interface, which is why a chain such as documents().add() leaves "W3 Documents"
 * and then "W4 add". The list is held by reference and must outlive the object.
 */
#include "platform/recording/RecordingWord.h"

RecordingWord::RecordingWord(QStringList& calls)
    : log(calls) {
    // Construction counts as an operation too, so this line precedes those of all later calls on
    // the object.
    log << QStringLiteral("W1 Word.Application");
}

void RecordingWord::setVisible(bool visible) {
    log << QStringLiteral("W2 Visible %1").arg(visible ? QStringLiteral("true") : QStringLiteral("false"));
}

WordDocuments& RecordingWord::documents() {
    log << QStringLiteral("W3 Documents");
    return *this;
}

WordSelection& RecordingWord::selection() {
    log << QStringLiteral("W5 Selection");
    return *this;
}

void RecordingWord::changeFileOpenDirectory(const QString& directory) {
    log << QStringLiteral("W7 ChangeFileOpenDirectory ") + directory;
}

WordDocument& RecordingWord::activeDocument() {
    log << QStringLiteral("W8 ActiveDocument");
    return *this;
}

WordZoom& RecordingWord::activeWindowZoom() {
    log << QStringLiteral("W10 ActiveWindow.ActivePane.View.Zoom");
    return *this;
}

void RecordingWord::add() {
    log << QStringLiteral("W4 add");
}

void RecordingWord::open(const QString& path) {
    log << QStringLiteral("W12 Open ") + path;
}

void RecordingWord::typeText(const QString& text) {
    log << QStringLiteral("W6 TypeText ") + text;
}

void RecordingWord::saveAs(const QString& fileName) {
    log << QStringLiteral("W9 SaveAs ") + fileName;
}

void RecordingWord::setPercentage(qint32 percentage) {
    log << QStringLiteral("W11 Percentage %1").arg(percentage);
}
