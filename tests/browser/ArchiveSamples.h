#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// Web archives written the way Word writes them, byte for byte, independently of composeMht.
namespace samples {

// A picture of the given size in one colour, PNG unless another format is named, so that a test can
// tell which part the engine showed.
QByteArray picture(QSize size, QColor colour = Qt::darkCyan, const char* format = "PNG");

// "Первая лекция" in windows-1251, quoted-printable.
inline constexpr char firstLectureQp[] = "=CF=E5=F0=E2=E0=FF =EB=E5=EA=F6=E8=FF";

// The text of wordPage()'s first paragraph.
inline QString wordPageText() {
    return QStringLiteral("Первая лекция: основы программирования, a=b и снова");
}

// A Word page in C:/Lectures: that text, a style sheet part setting p.MsoNormal's left margin to 37px,
// and three pictures reached three ways: 7x4 by a relative path, 5x4 by its absolute file:///C:/
// location, 3x4 by cid:. A page script would set the title to "script ran"; the title is "Лекция".
QByteArray wordPage();

} // namespace samples

// The raw pieces of an archive between its boundary lines: the preamble first, then each part with its
// headers, as the bytes stand in the file.
QList<QByteArray> rawPieces(const QByteArray& archive);

namespace samples {

// A lecture page that would reach the web server at origin (http://host:port) one way, if the engine
// let it: a style sheet, a picture, a frame, a font, media, a prefetch, a favicon, a refresh.
struct PageReachingOut {
    const char* name;
    QByteArray archive;
};
// One page per way, each a web archive as Word would save it.
QList<PageReachingOut> pagesReachingOut(const QByteArray& origin, const QByteArray& secureOrigin);

} // namespace samples
