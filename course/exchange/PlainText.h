#pragma once

#include <QString>

namespace exchange {

// A text of another program's question made plain for the bank: tags removed, entities decoded,
// <br>, <p> and the other blocks as line breaks, runs of white space as one space; pictures, sound
// and attached files dropped, with a mark that they were there.
struct PlainText {
    QString text;
    bool hadPicture = false;
    bool hadMedia = false; // sound, video, an attached file

    // Nothing left but what was dropped: such a text cannot stand for an option.
    bool onlyPictureOrMedia() const { return text.isEmpty() && (hadPicture || hadMedia); }
};

PlainText htmlToText(const QString& html);
// Whether a text with no declared format is written in HTML: it holds a tag or an entity.
bool looksLikeHtml(const QString& text);
// Line ends as \n, every line trimmed, empty lines at the start and the end dropped.
QString tidyLines(const QString& text);

} // namespace exchange
