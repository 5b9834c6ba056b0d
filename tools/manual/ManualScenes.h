#pragma once

#include <QImage>
#include <QMap>
#include <QStringList>

class Program;
class RecordingServices;

// The manual's pictures, taken from the program's own windows. The scenes of :/manual/scenes.json
// work the windows the way a student and a teacher do, grabbing windows and menus on the way; then
// every window of the program that no scene grabbed is shown and grabbed as it stands. A step that
// names a window or control the program does not have is left out and noted, so that a later run
// shows the windows as they are then built.
struct ManualShots {
    // By window object name ("Form2"), or window and menu ("Form1.N2").
    QMap<QString, QImage> pictures;
    // The steps left out, and what a window's handler reported as an error.
    QStringList skipped;
    QStringList errors;
};

// The program runs in a working directory with the demo course, on recording services whose browser
// panes draw real pages; password is the demo administrator's.
ManualShots takeManualPictures(Program& program, RecordingServices& services, const QString& password);
