/*
 * Runs a window's life: controls are built on first show, the window is centred once, and later
 * shows and closes only reveal and hide it. Both show and hide report to the shared form stack,
 * whose answer decides whether FormActivate runs. Closing asks FormCloseQuery, then runs
 * FormClose, then hides; close() lets exceptions out to its caller, while handlers started by Qt
 * events go through guarded, which shows the message in an error box. The make functions create
 * named controls on the client area, for use while the form is being built.
 */
#include "platform/ui/Form.h"

#include "core/Error.h"
#include "core/HandlerGuard.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormContext.h"
#include "platform/ui/FormStack.h"
#include "platform/ui/NameEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

Form::Form(FormContext& context, const QString& name, const QString& caption, QSize size)
    : services(context.services)
    , stack(context.stack)
    , clientArea(new QWidget(this)) {
    nameComboBoxesByTheirLabel();
    setObjectName(name);
    setWindowTitle(caption);
    // Qt must not end the program when the last window closes; the stack is told of the main
    // window's close in hideAfterClose.
    setAttribute(Qt::WA_QuitOnClose, false);
    clientArea->setObjectName(QStringLiteral("client"));
    setCentralWidget(clientArea);
    // The size given includes the window frame, which is not known yet; fitToFrame corrects the
    // client size once it is.
    outerSize = size;
    resize(size);
}

Form::~Form() {
    stack.forget(this);
}

bool Form::guarded(const std::function<void()>& work) {
    return runGuarded(work, [this](const QString& message) { services.errorBox(message); });
}

bool Form::isActive() const {
    return stack.activeForm() == this;
}

void Form::ensureBuilt() {
    if (built) {
        return;
    }
    // Set before the controls are built, so a nested call made while building returns at once
    // instead of building twice.
    built = true;
    buildControls();
}

void Form::show() {
    ensureBuilt();
    // Read before anything below changes visibility or the stack. A window already active and
    // visible is only raised, and its FormActivate does not run again.
    const bool wasActive = isActive() && isVisible();
    if (!placed) {
        // A window opens in the middle of the screen the first time; later it keeps its place.
        placed = true;
        if (const QScreen* display = screen()) {
            const QRect area = display->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    if (!isVisible()) {
        // Focus is settled before the window appears, which is why the checks there use isHidden
        // and isVisibleTo rather than isVisible.
        focusDefaultButton();
        QMainWindow::show();
        fitToFrame();
    }
    raise();
    stack.broughtToFront(this);
    if (wasActive) {
        return;
    }
    requestActivation();
    if (stack.activate(this)) {
        runActivation();
    }
}

void Form::focusDefaultButton() {
    if (!defaultButton || defaultButton->isHidden() || !defaultButton->isEnabled()) {
        return;
    }
    // The focus chain is a ring, so the search ends when it comes back to the form itself.
    QWidget* focused = focusWidget();
    // With none given, the first control in tab order would take the focus.
    for (QWidget* next = nextInFocusChain(); !focused && next != this; next = next->nextInFocusChain()) {
        if (next->window() == this && next->isVisibleTo(this) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0) {
            focused = next;
        }
    }
    // Only a control the user types into keeps the focus from the default button: a read-only field
    // only shows a value, and Enter there should do what the window is for.
    const auto* edit = qobject_cast<QLineEdit*>(focused);
    const auto* memo = qobject_cast<QPlainTextEdit*>(focused);
    if (!focused || qobject_cast<QAbstractButton*>(focused) || (edit && edit->isReadOnly()) ||
        (memo && memo->isReadOnly())) {
        defaultButton->setFocus();
    }
}

void Form::requestActivation() {
    if (!isActiveWindow()) {
        // The stack is told before the request, so it already expects the activation that
        // changeEvent will report. A window that is already active gets no such event.
        stack.expectActivation(this);
    }
    activateWindow();
}

void Form::runActivation() {
    guarded([this] { FormActivate(); });
}

void Form::becomeActiveAfterHide() {
    // Unlike show, this runs FormActivate without asking the stack.
    requestActivation();
    runActivation();
}

void Form::close() {
    // An exception from FormCloseQuery or FormClose reaches the caller and the window stays open.
    if (!FormCloseQuery()) {
        return;
    }
    FormClose();
    hideAfterClose();
}

void Form::hideAfterClose() {
    // The order matters for the main window: hide() reaches the stack through hideEvent, so
    // tearDown has to come before it and mainClosed after it.
    const bool isMain = this == stack.main();
    if (isMain) {
        // The program ends with the main window: no other window becomes active on the way out.
        stack.tearDown();
    }
    hide();
    if (isMain) {
        stack.mainClosed();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    // Only closes from outside the program's code come here: the title bar, Alt+F4, the window system.
    event->ignore();
    // Stays false if FormCloseQuery throws, so a failed query keeps the window open.
    bool mayClose = false;
    if (!guarded([this, &mayClose] { mayClose = FormCloseQuery(); }) || !mayClose) {
        return;
    }
    if (!guarded([this] { FormClose(); })) {
        return;
    }
    hideAfterClose();
    if (this != stack.main()) {
        guarded([this] { titleBarClosed(); });
    }
}

void Form::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimizing; the form then keeps its
    // place in the stack.
    if (!event->spontaneous()) {
        stack.hidden(this);
    }
}

void Form::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        stack.windowSystemActivated(this);
    }
}

void Form::fitToFrame() {
    // The frame may become known only after the window is shown, so show, moveEvent and
    // resizeEvent all try this until it succeeds once.
    if (frameFitted || !isVisible()) {
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        return;
    }
    // Set before resize, whose event calls this method again. For an outer size of 800 by 600 and
    // a frame of 16 by 39, the client size becomes 784 by 561.
    frameFitted = true;
    resize(outerSize - frame);
}

void Form::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitToFrame();
}

void Form::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitToFrame();
    // Guarded because Qt calls this from its event delivery, through which an exception must not
    // pass.
    guarded([this] { FormResize(); });
}

void Form::keyPressEvent(QKeyEvent* event) {
    const auto usable = [](QAbstractButton* button) {
        return button && button->isVisible() && button->isEnabled();
    };
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A memo takes Enter for itself, even a read-only one: it never presses the default button.
        if (qobject_cast<QPlainTextEdit*>(focusWidget())) {
            return;
        }
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        // A focused button takes Enter ahead of the default button, and a pairing made with
        // setEnterButton overrides both. If one control is paired twice, the later pairing wins.
        QAbstractButton* target = usable(focused) ? focused : defaultButton.data();
        for (const auto& [control, button] : enterButtons) {
            if (control && control == focusWidget()) {
                target = button.data();
            }
        }
        // A hidden or disabled target is not replaced by the default button; the key goes on to
        // the base class.
        if (usable(target)) {
            target->click();
            return;
        }
    } else if (event->key() == Qt::Key_Escape && usable(cancelButton)) {
        cancelButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

namespace {
template<typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

// The label's text is copied once, so a caption changed later does not reach the accessible name.
// A null label leaves the control unnamed for screen readers.
template<typename Control> Control* besideLabel(Control* control, QLabel* label) {
    if (label) {
        label->setBuddy(control);
        // Named outright: a combo box would otherwise be read by its value, not by its label.
        control->setAccessibleName(label->text());
    }
    return control;
}
} // namespace

QLabel* Form::makeLabel(const char* name, const QString& caption, bool bold) {
    auto* label = named(new QLabel(caption, clientArea), name);
    if (bold) {
        setBold(label, true);
    }
    return label;
}

QLineEdit* Form::makeEdit(const char* name, QLabel* label, bool readOnly) {
    auto* edit = named(new QLineEdit(clientArea), name);
    edit->setReadOnly(readOnly);
    return besideLabel(edit, label);
}

QPlainTextEdit* Form::makeMemo(const char* name, QLabel* label, bool readOnly) {
    auto* memo = named(new QPlainTextEdit(clientArea), name);
    memo->setReadOnly(readOnly);
    return besideLabel(memo, label);
}

QComboBox* Form::makeComboBox(const char* name, const QStringList& items, QLabel* label) {
    auto* combo = named(new QComboBox(clientArea), name);
    combo->setEditable(true);
    // Text the user types stays in the edit field and is not added to the items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding items to an empty box selects the first one; this makes the box start with no choice.
    combo->setCurrentIndex(-1);
    return besideLabel(combo, label);
}

NameEdit* Form::makeNameEdit(const char* name, QLabel* label) {
    auto* edit = named(new NameEdit(clientArea), name);
    // The edit only signals a refused paste; the form shows the message, since it holds the
    // services.
    connect(edit, &NameEdit::pasteRefused, this,
            [this] { services.messageBox(NameEdit::pasteRefusedMessage()); });
    return besideLabel(edit, label);
}

QPushButton* Form::makeButton(const char* name, const QString& caption) {
    auto* button = named(new QPushButton(caption, clientArea), name);
    button->setAccessibleName(caption);
    return button;
}

QCheckBox* Form::makeCheckBox(const char* name, const QString& caption) {
    auto* box = named(new QCheckBox(caption, clientArea), name);
    box->setAccessibleName(caption);
    return box;
}

ListBox* Form::makeListBox(const char* name) {
    return named(new ListBox(clientArea), name);
}

void Form::setEnterButton(QWidget* control, QAbstractButton* button) {
    enterButtons.emplace_back(control, button);
}

void Form::closeOnEscape() {
    // A shortcut is matched before the key press is delivered, so Escape closes the form here
    // without going through keyPressEvent and its cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { guarded([this] { close(); }); });
}

void Form::makeCloseButton(QAbstractButton* button) {
    // close() lets handler exceptions out, so the click, which comes from Qt, has to guard it.
    connect(button, &QAbstractButton::clicked, this, [this] { guarded([this] { close(); }); });
}
