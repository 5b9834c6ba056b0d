#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A small real course, "Основы информатики", for a demonstration working directory. It is read from
// the files bundled under :/demo (see demo/README.md there): the lectures, their pictures and colours,
// the question bank and the skins it offers.
struct DemoLecture {
    QString title;
    // The lecture page as a word processor saves it: a web archive in Windows-1251 with its picture
    // and style sheet.
    QByteArray archive;
};

struct DemoCourse {
    QList<DemoLecture> lectures;
    // The fields of table test, in the order of each row of questions.
    QStringList questionFields;
    QList<QStringList> questions;
    // The first is the active skin.
    QStringList skinNames;
};

// Throws Error when a bundled file is missing or malformed.
DemoCourse loadDemoCourse();
