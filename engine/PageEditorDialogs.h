#pragma once

#include <QString>
#include <optional>

class QWidget;

// The questions the page editor's window asks through dialogs of its own, each over the window.

// The file to save a page never saved in, from a save dialog that offers suggested (a path without
// its suffix); ".mht" is added to a name without one. Empty when the user cancelled.
QString askPageFile(QWidget* window, const QString& suggested);

// A picture file to put into the page, from an open dialog that starts where the last one was
// taken from. Empty when the user cancelled.
QString askPictureFileName(QWidget* window);

struct TableSize {
    int rows = 0;
    int columns = 0;
};
// The size of a table to insert; std::nullopt when the user cancelled.
std::optional<TableSize> askTableSizeOf(QWidget* window);
