#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class BrowserEngine;
class QWidget;
class WordApplication;

// The one seam between the windows and what lies outside the program: the modal boxes, the browser
// engine, the word processor, starting another program and the clock. RealServices talks to the
// desktop; RecordingServices records everything so that a window test never blocks on a box.
class Services {
public:
    virtual ~Services() = default;

    // A modal box with the application title as caption, the text and one "OK" button.
    virtual void messageBox(const QString& text) = 0;
    // A modal question with "Да" and "Нет"; true for "Да".
    virtual bool questionBox(const QString& text) = 0;
    // The default error box for a failure that reached a handler's guard.
    virtual void errorBox(const QString& text) = 0;
    // The engine behind one browser pane; the pane is the widget the engine draws into.
    virtual std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) = 0;
    // Creates the word processor's automation object; throws an Error when there is none.
    virtual std::unique_ptr<WordApplication> createWordApplication() = 0;
    // Starts a command in a window of its own and does not wait for it; false when no such program
    // was found.
    virtual bool startProgram(const QString& command) = 0;
    virtual QDate today() = 0;
    // A high-resolution clock reading, for seeding the random source.
    virtual quint64 clockTicks() = 0;

    // What the program's own windows are gone for: the page editor's windows, which outlive the program's
    // windows as Word outlives the program that drove it. Returns once the user has closed them.
    virtual void waitForOutsideWindows() {}

    // The window every box belongs to: the program's active window at the moment the box shows.
    void setBoxOwner(std::function<QWidget*()> owner) { boxOwner = std::move(owner); }
    // Shows the boxes that work shows over window instead: for a window that is not one of the
    // program's, such as a page editor's window.
    void showBoxesOver(QWidget* window, const std::function<void()>& work) {
        QWidget* previous = ownerOverride;
        ownerOverride = window;
        try {
            work();
        } catch (...) {
            ownerOverride = previous;
            throw;
        }
        ownerOverride = previous;
    }

protected:
    QWidget* currentBoxOwner() const {
        return ownerOverride ? ownerOverride : boxOwner ? boxOwner() : nullptr;
    }

private:
    std::function<QWidget*()> boxOwner;
    QWidget* ownerOverride = nullptr;
};
