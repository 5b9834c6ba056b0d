#include "ManualArchive.h"

#include "core/Error.h"
#include "platform/browser/MhtArchive.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace ManualArchive {
namespace {

// Where a word processor would have saved the page; the parts lie in the folder beside it.
const QString pageLocation = u"file:///C:/Larventa/rukovodstvo.htm"_s;
const QString partsFolder = u"rukovodstvo_files/"_s;
const QString partsLocation = u"file:///C:/Larventa/"_s + partsFolder;

const QRegularExpression pictureMark(uR"(\{\{PICTURE ([A-Za-z0-9_.-]+)\}\})"_s);
const QRegularExpression heading(uR"re(<h2 id="([^"]+)"[^>]*>(.*?)</h2>)re"_s,
                                 QRegularExpression::DotMatchesEverythingOption);

QByteArray readBundled(const QString& name) {
    QFile file(u":/manual/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"В программе нет файла «%1» руководства."_s.arg(name));
    }
    return file.readAll();
}

QStringList sectionFiles() {
    QStringList names;
    QDirIterator sections(u":/manual/sections"_s, {u"*.html"_s}, QDir::Files);
    while (sections.hasNext()) {
        sections.next();
        names << u"sections/"_s + sections.fileName();
    }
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
    QString list = u"<ul class=\"contents\">\n"_s;
    for (auto found = heading.globalMatch(body); found.hasNext();) {
        const QRegularExpressionMatch entry = found.next();
        list += u"<li><a href=\"#%1\">%2</a></li>\n"_s.arg(entry.captured(1), entry.captured(2));
    }
    return list + u"</ul>"_s;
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
    page.html = QString::fromUtf8(readBundled(u"page.html"_s));
    page.html.replace(u"{{FILES}}"_s, partsFolder).replace(u"{{CONTENTS}}"_s, contentsOf(body));
    QStringEncoder windows1251("windows-1251");
    page.resources.append({partsLocation + u"style.css"_s, u"text/css; charset=\"windows-1251\""_s,
                           windows1251.encode(QString::fromUtf8(readBundled(u"style.css"_s))), QString()});
    for (const QString& name : picturesAskedFor()) {
        QByteArray png = pictures.value(name);
        if (png.isEmpty()) {
            if (missing == MissingPictures::Refuse) {
                throw Error(u"Нет снимка «%1» для руководства."_s.arg(name));
            }
            png = blankPicture();
        }
        page.resources.append({partsLocation + name + u".png"_s, u"image/png"_s, png, QString()});
    }
    body.replace(pictureMark, partsFolder + u"\\1.png"_s);
    page.html.replace(u"{{SECTIONS}}"_s, body);
    return composeMht(page);
}

} // namespace ManualArchive
