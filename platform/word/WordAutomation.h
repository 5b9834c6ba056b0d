#pragma once

#include <QString>
#include <QtGlobal>

// The word processor as the lectures window drives it: a late-bound automation object and the
// objects its members return. Each member is one operation, named as the automation call is;
// a "get" returns the object the next operation works on. Every operation may throw an Error.
//
//   W1  create the object                       Services::createWordApplication()
//   W2  Visible := true                         WordApplication::setVisible
//   W3  Documents                               WordApplication::documents
//   W4  Documents.add                           WordDocuments::add
//   W5  Selection                               WordApplication::selection
//   W6  Selection.TypeText(text)                WordSelection::typeText
//   W7  ChangeFileOpenDirectory(directory)      WordApplication::changeFileOpenDirectory
//   W8  ActiveDocument                          WordApplication::activeDocument
//   W9  ActiveDocument.SaveAs(file name)        WordDocument::saveAs
//   W10 ActiveWindow.ActivePane.View.Zoom       WordApplication::activeWindowZoom
//   W11 Zoom.Percentage := 75                   WordZoom::setPercentage
//   W12 Documents.Open(full path)               WordDocuments::open

class WordDocuments {
public:
    virtual ~WordDocuments() = default;
    // A new empty document opens and becomes the active document, with the selection in it.
    virtual void add() = 0;
    // The file opens as the active document.
    virtual void open(const QString& path) = 0;
};

class WordSelection {
public:
    virtual ~WordSelection() = default;
    // Types the text into the active document at the insertion point.
    virtual void typeText(const QString& text) = 0;
};

class WordDocument {
public:
    virtual ~WordDocument() = default;
    // Writes the document to a bare file name in the directory of the last ChangeFileOpenDirectory.
    virtual void saveAs(const QString& fileName) = 0;
};

class WordZoom {
public:
    virtual ~WordZoom() = default;
    virtual void setPercentage(qint32 percentage) = 0;
};

// The automation object. It lives for one handler; the word processor's windows stay open after it
// goes, for the teacher to go on working in them.
class WordApplication {
public:
    virtual ~WordApplication() = default;
    virtual void setVisible(bool visible) = 0;
    virtual WordDocuments& documents() = 0;
    virtual WordSelection& selection() = 0;
    virtual void changeFileOpenDirectory(const QString& directory) = 0;
    virtual WordDocument& activeDocument() = 0;
    virtual WordZoom& activeWindowZoom() = 0;
};
