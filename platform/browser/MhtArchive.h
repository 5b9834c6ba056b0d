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

// Reads an archive: multipart/related (its root is the part the start parameter names, else the first
// part) or a lone text/html part. When the bytes are not an archive with a page, returns std::nullopt
// and puts the reason, in Russian, into *error (when error is not null).
std::optional<MhtDocument> parseMht(const QByteArray& bytes, QString* error);
