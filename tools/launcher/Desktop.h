#pragma once

#include <QString>

class QWidget;

// What the launcher asks of the desktop: the folder dialog, its boxes and starting the program. The
// real side shows and starts them; a test records them instead, so that it never blocks on a dialog.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The folder chosen in the folder dialog, or the empty text when the user cancelled.
    virtual QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) = 0;
    // A box with the launcher's caption, the text and one "OK" button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Starts the program in the directory and does not wait for it; false when it could not start.
    virtual bool startProgram(const QString& program, const QString& directory) = 0;
};

// The desktop itself.
class RealDesktop : public Desktop {
public:
    QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) override;
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool startProgram(const QString& program, const QString& directory) override;
};
