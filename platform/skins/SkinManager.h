#pragma once

#include <QString>

// The skinning layer: a skin is a Qt style sheet <skin directory>/<skin name>.qss drawn over every
// window of the program. It is off until switched on, and a name it cannot load draws the plain look.
class SkinManager {
public:
    void setSkinDirectory(const QString& directory) { skinDirectory = directory; }
    void setSkinName(const QString& name) { skinName = name; }
    // Draws every window, shown or not, in the named skin from now on.
    void switchOn();

    QString directory() const { return skinDirectory; }
    QString name() const { return skinName; }
    bool isOn() const { return on; }
    // Whether the last switchOn found and applied the skin's file.
    bool skinLoaded() const { return loaded; }

private:
    QString skinDirectory;
    QString skinName;
    bool on = false;
    bool loaded = false;
};
