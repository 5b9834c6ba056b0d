#pragma once

#include <QAbstractButton>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class FormContext;
class FormStack;
class NameEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Services;

// The base of every window of the program. It keeps the rules the windows take for granted:
// - show() makes the window visible, brings it to the front and makes it active; its FormActivate has
//   run when show() returns. Showing the window that is already active runs nothing.
// - close() runs FormClose and then hides the window; only the main window's close ends the program.
//   A close from the title bar does the same inside the guard, then runs titleBarClosed().
// - every handler runs inside one guard: an exception that escapes it is shown in the error box and
//   the handler ends there.
// - Enter presses the focused button, else the default button; Esc presses the cancel button.
class Form : public QMainWindow {
    Q_OBJECT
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
    void becomeActiveAfterHide();

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}
    virtual void FormResize() {}
    // After a close from the title bar, once the window has hidden.
    virtual void titleBarClosed() {}

    QWidget* client() const { return clientArea; }
    // Controls on the window's client area, under their names.
    QLabel* makeLabel(const char* name, const QString& caption, bool bold = false);
    QLineEdit* makeEdit(const char* name, bool readOnly = false);
    // An edit for a person's or a group's name (NameEdit); a refused paste is said in the message box.
    NameEdit* makeNameEdit(const char* name);
    QPushButton* makeButton(const char* name, const QString& caption);

    // Connects a control's event to a handler of the window, inside the guard.
    template<typename Sender, typename Signal, typename Window>
    void connectHandler(Sender* sender, Signal signal, void (Window::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { guarded([this, handler] { (static_cast<Window*>(this)->*handler)(); }); });
    }
    void setDefaultButton(QAbstractButton* button) { defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { cancelButton = button; }
    // A close button closes its window and runs nothing else.
    void makeCloseButton(QAbstractButton* button);

    Services& services;
    FormStack& stack;

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestActivation();
    void hideAfterClose();

    QWidget* clientArea;
    QPointer<QAbstractButton> defaultButton;
    QPointer<QAbstractButton> cancelButton;
    bool placed = false;
};
