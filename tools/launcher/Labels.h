#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Controls that keep their caption, without its "&" mark, as their accessible name. A label is the
// buddy of its edit, so its mark moves the focus there and a screen reader names the edit by it.
QLabel* makeBuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent);
QPushButton* makeButton(const QString& caption, QWidget* parent);
