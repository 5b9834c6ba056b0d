#pragma once

#include "platform/os/FileMoves.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

class BrowserEngine;
class QPagedPaintDevice;
class QWidget;
class WordApplication;

// The one seam between the windows and what lies outside the program: the modal boxes, the file
// dialogs, the browser engine, the word processor, starting another program and the clock. RealServices talks
// to the desktop; RecordingServices records everything so that a window test never blocks on a box.
class Services {
public:
    virtual ~Services() = default;

    // A modal box with the application title as caption, the text and one "OK" button.
    virtual void messageBox(const QString& text) = 0;
    // The same box with a warning icon: what was done, and what was left out of it.
    virtual void warningBox(const QString& text) = 0;
    // A modal question with "Да" and "Нет"; true for "Да".
    virtual bool questionBox(const QString& text) = 0;
    // The default error box for a failure that reached a handler's guard.
    virtual void errorBox(const QString& text) = 0;
    // The engine behind one browser pane; the pane is the widget the engine draws into.
    virtual std::unique_ptr<BrowserEngine> browserEngine(QWidget* pane) = 0;
    // Creates the word processor's automation object; throws an Error when there is none.
    virtual std::unique_ptr<WordApplication> createWordApplication() = 0;
    // The program has moved files the word processor's windows may hold open (lecture pages renumbered):
    // each window that holds one follows it, in the order given, and closes when its file is gone.
    virtual void followMovedFiles(const os::FileMoves& moves) = 0;
    // Starts the shell script text that the file fileName of the current directory holds, as that file
    // would run (its $0 names the file, its directory is the current one), in a window of its own, and
    // does not wait for it. The text is the one the caller has read and checked: the file is not read
    // again, so that what runs cannot change in between.
    virtual void startShellScript(const QString& fileName, const QByteArray& text) = 0;
    // The toolkit's file dialog for a file to open, with its caption and name filters
    // ("Moodle XML (*.xml);;GIFT (*.gift)"); the chosen path, empty when the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;
    virtual QDate today() = 0;
    // A high-resolution clock reading, for seeding the random source.
    virtual quint64 clockTicks() = 0;
    // Runs work on a thread of its own, away from the windows; the thread is asked to stop and joined
    // when the returned object goes. The work touches no widget.
    virtual std::jthread startWork(std::function<void()> work) { return std::jthread(std::move(work)); }

    // The toolkit's file dialog for saving: the file name the user chose, and which of the filters
    // ("Книга Excel (*.xlsx)") was chosen; an empty path when the user cancelled. A name typed without
    // a suffix gets the suffix of the chosen filter.
    struct SaveChoice {
        QString path;
        QString filter;
    };
    virtual SaveChoice saveFileName(const QString& caption, const QString& suggested,
                                    const QStringList& filters) = 0;
    // The print preview of what paint draws on the printer's pages, its print button leading to the
    // print dialog; returns once the user has closed it.
    virtual void printPreview(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint) = 0;

    // What the program's own windows are gone for: the page editor's windows, which outlive the program's
    // windows as Word outlives the program that drove it. Returns once the user has closed them.
    virtual void waitForOutsideWindows() {}

    // The rule that gives the window every box belongs to: the program's active window at the moment
    // the box shows.
    void setBoxOwnerRule(std::function<QWidget*()> rule) { boxOwnerRule = std::move(rule); }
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

    // The window a box shown now belongs to.
    QWidget* boxOwner() const {
        return ownerOverride ? ownerOverride : boxOwnerRule ? boxOwnerRule() : nullptr;
    }

private:
    std::function<QWidget*()> boxOwnerRule;
    QWidget* ownerOverride = nullptr;
};
