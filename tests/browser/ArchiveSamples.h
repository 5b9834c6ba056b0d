#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Web archives written the way Word writes them, byte for byte, independently of composeMht.
namespace samples {

// A PNG picture of the given size, so that a test can tell which part the engine showed.
QByteArray picture(QSize size);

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
