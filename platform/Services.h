#pragma once

#include <QDate>
#include <QString>
#include <memory>

class BrowserEngine;
class QWidget;

// The one seam between the windows and what lies outside the program: the modal message and error
// boxes, the browser engine, starting another program and the clock. RealServices talks to the
// desktop; RecordingServices records everything so that a window test never blocks on a box.
class Services {
public:
    virtual ~Services() = default;

    // A modal box with the application title as caption, the text and one "OK" button.
    virtual void messageBox(const QString& text) = 0;
    // The default error box for a failure that reached a handler's guard.
    virtual void errorBox(const QString& text) = 0;
    // The engine behind one browser pane; the pane is the widget the engine draws into.
    virtual std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) = 0;
    // Starts a command in a window of its own and does not wait for it.
    virtual void startProgram(const QString& command) = 0;
    virtual QDate today() = 0;
    // A high-resolution clock reading, for seeding the random source.
    virtual quint64 clockTicks() = 0;
};
