#pragma once

#include <QAbstractButton>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class FormContext;
class FormStack;
class ListBox;
class QCheckBox;
class QComboBox;
class NameEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Services;
template<typename Control> class Built;

// The base of every window of the program. It keeps the rules the windows take for granted:
// - show() makes the window visible, brings it to the front and makes it active; its FormActivate has
//   run when show() returns. Showing the window that is already active runs nothing.
// - close() asks FormCloseQuery, runs FormClose and then hides the window; only the main window's close
//   ends the program. A close from the title bar does the same inside the guard, then runs
//   titleBarClosed(). A window whose FormCloseQuery answers false stays open, and nothing else runs.
// - every handler runs inside one guard: an exception that escapes it is shown in the error box and
//   the handler ends there.
// - Enter presses the focused button, else the button given to the focused control, else the default
//   button; Esc presses the cancel button, or closes a window whose closing changes nothing.
// - a window opens with the focus on its default button, unless the focus is in a control to type
//   into: Enter then answers as the default says.
class Form : public QMainWindow {
    Q_OBJECT
    // Makes its controls with the window's helpers and shows its box through the window's services.
    friend class GroupDateFilter;

public:
    Form(FormContext& context, const QString& name, const QString& caption, QSize size);
    ~Form() override;

    void show();
    void close();
    bool isActive() const;
    // The outer size, frame, title bar and menu bar included.
    int outerWidth() const { return frameGeometry().width(); }
    int outerHeight() const { return frameGeometry().height(); }

    // Runs the work inside the handler guard; returns false when it failed and the error box showed.
    bool guarded(const std::function<void()>& work);

    // For the window stack.
    void runActivation();

    // Builds the window's controls, once: at its first showing, or when code outside the window
    // first reaches one of them (see Built). What a window must hold from start-up on (its cursors,
    // its variables) its constructor makes; only the controls wait, since until the window shows
    // nobody sees them.
    void ensureBuilt();
    void becomeActiveAfterHide();

protected:
    // Makes the window's controls, places them and connects their handlers.
    virtual void buildControls() {}
    virtual void FormActivate() {}
    // Whether the window may close now; it may ask the user.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    virtual void FormResize() {}
    // After a close from the title bar, once the window has hidden.
    virtual void titleBarClosed() {}

    QWidget* client() const { return clientArea; }
    // Controls on the window's client area, under their names. An edit, memo or combo box given the
    // label beside it takes it as its buddy, so that a screen reader names it by the label and the
    // label's shortcut reaches it; buttons and check boxes keep their caption as accessible name.
    QLabel* makeLabel(const char* name, const QString& caption, bool bold = false);
    QLineEdit* makeEdit(const char* name, QLabel* label = nullptr, bool readOnly = false);
    QPlainTextEdit* makeMemo(const char* name, QLabel* label = nullptr, bool readOnly = false);
    // An editable combo box with fixed items; its text can also be typed.
    QComboBox* makeComboBox(const char* name, const QStringList& items, QLabel* label = nullptr);
    // An edit for a person's or a group's name (NameEdit); a refused paste is said in the message box.
    NameEdit* makeNameEdit(const char* name, QLabel* label = nullptr);
    QPushButton* makeButton(const char* name, const QString& caption);
    QCheckBox* makeCheckBox(const char* name, const QString& caption);
    ListBox* makeListBox(const char* name);

    // Connects a control's event to a handler of the window, inside the guard.
    template<typename Sender, typename Signal, typename Window>
    void connectHandler(Sender* sender, Signal signal, void (Window::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { guarded([this, handler] { (static_cast<Window*>(this)->*handler)(); }); });
    }
    // The same for one of several controls that share a handler and differ by a number.
    template<typename Sender, typename Signal, typename Window>
    void connectHandler(Sender* sender, Signal signal, void (Window::*handler)(int), int argument) {
        connect(sender, signal, this, [this, handler, argument] {
            guarded([this, handler, argument] { (static_cast<Window*>(this)->*handler)(argument); });
        });
    }
    template<typename Sender, typename Signal, typename Window>
    void connectHandler(const Built<Sender>& sender, Signal signal, void (Window::*handler)()) {
        connectHandler(sender.get(), signal, handler);
    }
    template<typename Sender, typename Signal, typename Window>
    void connectHandler(const Built<Sender>& sender, Signal signal, void (Window::*handler)(int),
                        int argument) {
        connectHandler(sender.get(), signal, handler, argument);
    }
    void setDefaultButton(QAbstractButton* button) { defaultButton = button; }
    // Enter in this control presses this button, never the default one.
    void setEnterButton(QWidget* control, QAbstractButton* button);
    void setCancelButton(QAbstractButton* button) { cancelButton = button; }
    // For a window without a close button whose closing changes nothing. A shortcut of the window, so
    // that it works where the focus is in a control that keeps Esc for itself (a browser pane).
    void closeOnEscape();
    // A close button closes its window and runs nothing else.
    void makeCloseButton(QAbstractButton* button);

    Services& services;
    FormStack& stack;

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool built = false;
    void requestActivation();
    void focusDefaultButton();
    void hideAfterClose();

    QWidget* clientArea = nullptr;
    QPointer<QAbstractButton> defaultButton;
    std::vector<std::pair<QPointer<QWidget>, QPointer<QAbstractButton>>> enterButtons;
    QPointer<QAbstractButton> cancelButton;
    bool placed = false;
    // The window's size is its outer size, frame and title bar included. The frame is known only once
    // the window manager has framed the shown window; the inside is then fitted to it, once.
    QSize outerSize;
    bool frameFitted = false;
    void fitToFrame();
};

// A window's control as the window's members hold it: reaching it from anywhere (a handler of another
// window, a test) first builds the window's controls, so that a window not yet shown costs nothing
// but can be used as if it had been built with the program. Inside the window's own building it is the
// plain pointer it was given.
template<typename Control> class Built {
public:
    explicit Built(Form* window)
        : owner(window) {}
    // A copy is a use: it holds the control as built.
    Built(const Built& other)
        : owner(other.owner)
        , control(other.get()) {}
    Built& operator=(const Built&) = delete;
    Built& operator=(Control* made) {
        control = made;
        return *this;
    }

    Control* get() const {
        owner->ensureBuilt();
        return control;
    }
    Control* operator->() const { return get(); }
    Control& operator*() const { return *get(); }
    operator Control*() const { return get(); }

private:
    Form* owner;
    Control* control = nullptr;
};

// The same for a row of controls of one kind.
template<typename Control, size_t count> class BuiltRow {
public:
    explicit BuiltRow(Form* window)
        : owner(window) {}
    BuiltRow(const BuiltRow&) = delete;
    BuiltRow& operator=(const BuiltRow&) = delete;

    Control*& operator[](size_t index) {
        owner->ensureBuilt();
        return controls[index];
    }
    Control* operator[](size_t index) const {
        owner->ensureBuilt();
        return controls[index];
    }
    const std::array<Control*, count>& all() const {
        owner->ensureBuilt();
        return controls;
    }
    auto begin() const { return all().begin(); }
    auto end() const { return all().end(); }
    static constexpr size_t size() { return count; }

private:
    Form* owner;
    std::array<Control*, count> controls{};
};
