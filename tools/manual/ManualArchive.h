#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The user's manual, rukovodstvo.mht: a web archive whose page is the frame page.html with the
// sections of sections/ in file-name order and a table of contents made from their headings, all
// read from :/manual (assets/manual). A section asks for a window's picture with {{PICTURE name}}.
namespace ManualArchive {
// PNG bytes by picture name: a window's object name ("Form2"), or a menu's ("Form1.N2").
using Pictures = QMap<QString, QByteArray>;

enum class MissingPictures {
    Refuse, // a picture a section asks for must be there: throws Error naming it
    Blank,  // a blank picture stands in, for a draft the pictures are not taken for yet
};

// The names of the pictures the sections ask for, in order of appearance, each once.
QStringList picturesAskedFor();
QByteArray compose(const Pictures& pictures, MissingPictures missing = MissingPictures::Refuse);
} // namespace ManualArchive
