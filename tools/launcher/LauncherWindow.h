#pragma once

#include "tools/launcher/CourseFolder.h"

#include <QDialog>

class Desktop;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

// The launcher behind the desktop entry: opens the course directory chosen last, or lets the teacher
// choose one, make a demo course in an empty one or move an old course in, and starts the program
// in it. The directory is remembered once the program has started there.
class LauncherWindow : public QDialog {
    Q_OBJECT
public:
    // toolsDirectory holds the program and larventa-setup.
    LauncherWindow(Desktop& desktop, QSettings& settings, const QString& toolsDirectory,
                   QWidget* parent = nullptr);

    // Starts the program in the remembered directory when it still holds a course; false otherwise,
    // and the window then offers that directory.
    bool openRemembered();

    QLabel* intro;
    QLabel* folderLabel;
    QLineEdit* folderEdit;
    QPushButton* browseButton;
    QLabel* state;
    QPushButton* openButton;
    QPushButton* demoButton;
    QPushButton* importButton;
    QPushButton* closeButton;

private:
    void createControls();
    void placeControls();
    void connectHandlers();

    void folderChanged();
    void browseClicked();
    void openClicked();
    void demoClicked();
    void importClicked();

    QString folder() const;
    bool start(const QString& directory);
    QString toolPath(const QString& name) const;

    Desktop& desktop;
    QSettings& settings;
    QString tools;
};
