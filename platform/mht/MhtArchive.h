#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One part of a web archive besides its page: a picture, a style sheet, anything the page refers to.
struct MhtResource {
    // The part's Content-Location as the archive writes it, usually file:///C:/.../page_files/name.
    QString location;
    // The media type with its parameters, e.g. image/png or text/css; charset="windows-1251".
    QString contentType;
    // The part's bytes, its transfer encoding undone. Style sheets and html parts come back with LF
    // line ends; every other part exactly as it was stored.
    QByteArray data;
    // Without the angle brackets; empty when the part has none.
    QString contentId;

    friend bool operator==(const MhtResource&, const MhtResource&) = default;
};

// A web archive: the page and the parts it refers to, in archive order.
struct MhtDocument {
    // The page's Content-Location; relative part locations are taken relative to it.
    QString location;
    // The page's text with its charset decoded and LF line ends.
    QString html;
    QList<MhtResource> resources;

    friend bool operator==(const MhtDocument&, const MhtDocument&) = default;
};

// An archive the way Word saves one: multipart/related, the page first as windows-1251 text in
// quoted-printable (characters windows-1251 lacks become numeric character references), style sheets
// quoted-printable (labelled windows-1251 unless their type names a charset), every other part
// base64, each part under its Content-Location, CR LF line ends.
QByteArray composeMht(const MhtDocument& document);

// What an edit of a page changes in its archive.
struct MhtEdit {
    // The page's new text.
    QString html;
    // The page's new Content-Location; empty keeps the one it has.
    QString location;
    // Parts the edit adds, such as pictures inserted, after the parts the archive has.
    QList<MhtResource> addedParts;
};

// Reads an archive: multipart/related (its root is the part the start parameter names, else the first
// part) or a lone text/html part. When the bytes are not an archive with a page, returns std::nullopt
// and puts the reason, in Russian, into *error (when error is not null).
std::optional<MhtDocument> parseMht(const QByteArray& bytes, QString* error);

// The archive with its page edited: the root part gets the new text (windows-1251 quoted-printable,
// characters the code page lacks as numeric character references, its meta element naming the code
// page) and the added parts follow the others (style sheets quoted-printable, every other part
// base64). Everything else, the other parts, their headers and the text around them, is kept byte for
// byte. A lone page that gains parts becomes multipart/related. When archive is not an archive with a
// page, returns std::nullopt and puts the reason, in Russian, into *error (when error is not null).
std::optional<QByteArray> editMht(const QByteArray& archive, const MhtEdit& edit, QString* error);
