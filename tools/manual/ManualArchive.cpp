/*
 * Assembles the manual from bundled files into one web archive. The sections are joined into a
 * single body, the table of contents is drawn from its headings, and the picture marks in it
 * decide which images are attached. compose then fills the placeholders of the frame page, adds
 * the style sheet and pictures as resources and hands the document to composeMht. A missing
 * bundled file raises Error.
 */
#include "tools/manual/ManualArchive.h"

#include "core/Error.h"
#include "platform/mht/MhtArchive.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringEncoder>

namespace ManualArchive {
namespace {

// Where a word processor would have saved the page; the parts lie in the folder beside it.
const QString pageLocation = QStringLiteral("file:///C:/Larventa/rukovodstvo.htm");
// The page refers to its parts by this relative folder, while the archive stores them under the
// full location below. The two must agree: "rukovodstvo_files/Form2.png" resolved against the
// page's location has to give the location of the stored part.
const QString partsFolder = QStringLiteral("rukovodstvo_files/");
const QString partsLocation = QStringLiteral("file:///C:/Larventa/") + partsFolder;

// A name may hold Latin letters, digits, "_", "." and "-"; a mark with any other character does
// not match and stays in the page as plain text.
const QRegularExpression pictureMark(QStringLiteral(R"(\{\{PICTURE ([A-Za-z0-9_.-]+)\}\})"));
// The first group is the id, the second the heading's inner HTML. The lazy match stops at the
// nearest closing tag, and the option lets a heading run over several lines. The id has to be the
// first attribute.
const QRegularExpression heading(QStringLiteral(R"re(<h2 id="([^"]+)"[^>]*>(.*?)</h2>)re"),
                                 QRegularExpression::DotMatchesEverythingOption);

QByteArray readBundled(const QString& name) {
    QFile file(QStringLiteral(":/manual/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("В программе нет файла «%1» руководства.").arg(name));
    }
    return file.readAll();
}

QStringList sectionFiles() {
    QStringList names;
    QDirIterator sections(QStringLiteral(":/manual/sections"), {QStringLiteral("*.html")}, QDir::Files);
    while (sections.hasNext()) {
        sections.next();
        names << QStringLiteral("sections/") + sections.fileName();
    }
    // The iterator promises no order, so the sort decides the order of the sections. It compares
    // text, not numbers: "10.html" would come before "2.html", while "02.html" comes first.
    names.sort();
    return names;
}

QString sections() {
    QString text;
    for (const QString& name : sectionFiles()) {
        text += QString::fromUtf8(readBundled(name)) + u'\n';
    }
    return text;
}

QString contentsOf(const QString& body) {
    QString list = QStringLiteral("<ul class=\"contents\">\n");
    for (auto found = heading.globalMatch(body); found.hasNext();) {
        const QRegularExpressionMatch entry = found.next();
        // Both values go into one arg call, so a "%1" inside a heading is not taken for a
        // placeholder.
        list += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n").arg(entry.captured(1), entry.captured(2));
    }
    return list + QStringLiteral("</ul>");
}

QByteArray blankPicture() {
    QImage blank(QSize(8, 8), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    blank.save(&out, "PNG");
    return bytes;
}

} // namespace

QStringList picturesAskedFor() {
    QStringList names;
    for (auto found = pictureMark.globalMatch(sections()); found.hasNext();) {
        const QString name = found.next().captured(1);
        // A picture used in several places is listed at its first mark only, and so is attached to
        // the archive once.
        if (!names.contains(name)) {
            names << name;
        }
    }
    return names;
}

QByteArray compose(const Pictures& pictures, MissingPictures missing) {
    QString body = sections();
    MhtDocument page;
    page.location = pageLocation;
    page.html = QString::fromUtf8(readBundled(QStringLiteral("page.html")));
    // The contents are built while the body is still separate, and the frame's own placeholders
    // are filled before the sections go in.
    page.html.replace(QStringLiteral("{{FILES}}"), partsFolder)
        .replace(QStringLiteral("{{CONTENTS}}"), contentsOf(body));
    QStringEncoder windows1251("windows-1251");
    // The style sheet is read as UTF-8 and stored as windows-1251; the declared charset must match
    // the encoder.
    page.resources.append(
        {partsLocation + QStringLiteral("style.css"), QStringLiteral("text/css; charset=\"windows-1251\""),
         windows1251.encode(QString::fromUtf8(readBundled(QStringLiteral("style.css")))), QString()});
    for (const QString& name : picturesAskedFor()) {
        QByteArray png = pictures.value(name);
        // An absent name and an empty image are treated alike, because value gives empty bytes for
        // an unknown key.
        if (png.isEmpty()) {
            if (missing == MissingPictures::Refuse) {
                throw Error(QStringLiteral("Нет снимка «%1» для руководства.").arg(name));
            }
            png = blankPicture();
        }
        page.resources.append(
            {partsLocation + name + QStringLiteral(".png"), QStringLiteral("image/png"), png, QString()});
    }
    // Each mark turns into a relative path, with "\1" standing for the captured name: "{{PICTURE
    // Form2}}" becomes "rukovodstvo_files/Form2.png". This matches the location given to the
    // attached picture above.
    body.replace(pictureMark, partsFolder + QStringLiteral("\\1.png"));
    page.html.replace(QStringLiteral("{{SECTIONS}}"), body);
    return composeMht(page);
}

} // namespace ManualArchive
