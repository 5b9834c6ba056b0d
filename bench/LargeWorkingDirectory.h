#pragma once

#include <QPoint>
#include <QString>

// A working directory as a large course has it: 1,000 lectures, 100,000 questions and 55 skins.
// Made once under the system's temporary directory and reused by later runs.
QString largeWorkingDirectory();

// The title of the lecture with the number (from 1) in the large working directory, as its list and
// the bare list both show it.
inline QString largeLectureTitle(int number) {
    return QStringLiteral("Лекция %1. Тема лекции об устройстве вычислительных систем").arg(number);
}

// The first lecture's page, lection/0.mht, shows a block of this colour at its top left, around the
// point, above its text.
inline constexpr unsigned firstLectureColour = 0x008080; // RGB
inline constexpr QPoint insideFirstLectureBlock(80, 60);
