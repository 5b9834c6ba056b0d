#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct DemoLecture {
    QString title;
    QString bodyHtml; // holds "{{PICTURE}}" once, where the picture's <img> goes
    QString css;
    QByteArray picturePng;
    QString pictureTitle;
};

struct DemoQuestion {
    QString question;
    QString a, b, c, d, e;
    QString right; // "A".."E"
};

// A small real course, "Основы информатики", for a demonstration working directory.
// The pictures are drawn with QPainter, so a QGuiApplication must exist before lectures() is called.
namespace DemoCourse {
QList<DemoLecture> lectures();
QList<DemoQuestion> questions();
QStringList skinNames(); // the first is the default
} // namespace DemoCourse
