#pragma once

#include "platform/ui/Controls.h"
#include "tests/support/Printers.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A window's controls as it opens, one row a control, checked by one rule for every window.
namespace ControlTable {

enum Trait : unsigned {
    Shown = 0,
    Hidden = 1 << 0,
    Bold = 1 << 1,
    ReadOnly = 1 << 2, // an edit the user cannot type into; every other edit listed takes typing
    Password = 1 << 3, // an edit that shows stars; every other edit listed shows its text
    Editable = 1 << 4, // a combo box that takes typing
    Checked = 1 << 5,  // a check box marked; every other check box listed is unmarked
};

struct Row {
    const char* name;              // the control's object name
    const char* caption = nullptr; // its text, title or menu text; not checked when null
    unsigned traits = Shown;
    const char* buddy = nullptr; // for a label: the control it names
};

struct Window {
    const char* title;
    std::vector<Row> controls;
    // The controls Tab visits, from the first, coming round to it again; not checked when empty.
    std::vector<const char*> tabOrder = {};
    // The control that has the focus as the window opens; not checked when null.
    const char* focused = nullptr;
};

inline QString captionOf(const QObject* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    if (const auto* action = qobject_cast<const QAction*>(control)) {
        return action->text();
    }
    return {};
}

// The controls that take the focus by Tab, in the window's chain from the first; an editable combo
// box's own line edit counts as the combo box.
inline QStringList tabChain(QWidget& window, QWidget* first, size_t steps) {
    QStringList chain{first->objectName()};
    QWidget* control = first;
    // The chain is a ring of every widget in the window; a few thousand steps go round it many times.
    for (int step = 0; step < 10000 && size_t(chain.size()) <= steps; ++step) {
        control = control->nextInFocusChain();
        QWidget* counted = control;
        if (qobject_cast<QComboBox*>(control->parentWidget())) {
            counted = control->parentWidget();
        }
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&window) ||
            !control->isEnabled() || counted->objectName() == chain.last()) {
            continue;
        }
        chain << counted->objectName();
    }
    return chain;
}

inline void expectControls(QWidget& window, const Window& table) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(table.title));
    for (const Row& row : table.controls) {
        const std::string name = row.name;
        QObject* control = window.findChild<QObject*>(QLatin1String(row.name));
        ASSERT_NE(control, nullptr) << name;
        if (row.caption) {
            EXPECT_EQ(captionOf(control), QString::fromUtf8(row.caption)) << name;
            if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
                EXPECT_EQ(button->accessibleName(), QString::fromUtf8(row.caption)) << name;
            }
        }
        const bool hidden = row.traits & Hidden;
        if (const auto* action = qobject_cast<const QAction*>(control)) {
            EXPECT_EQ(action->isVisible(), !hidden) << name;
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(control);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->isVisible(), !hidden) << name;
        if (row.traits & Bold) {
            EXPECT_TRUE(isBold(widget)) << name;
        }
        if (row.buddy) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            ASSERT_NE(label, nullptr) << name;
            ASSERT_NE(label->buddy(), nullptr) << name;
            EXPECT_EQ(label->buddy()->objectName(), QLatin1String(row.buddy)) << name;
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            EXPECT_EQ(edit->isReadOnly(), bool(row.traits & ReadOnly)) << name;
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, bool(row.traits & Password)) << name;
        }
        if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            EXPECT_EQ(box->isEditable(), bool(row.traits & Editable)) << name;
        }
        if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            EXPECT_EQ(box->isChecked(), bool(row.traits & Checked)) << name;
        }
    }
    if (table.focused) {
        ASSERT_NE(window.focusWidget(), nullptr);
        EXPECT_EQ(window.focusWidget()->objectName(), QLatin1String(table.focused));
    }
    if (!table.tabOrder.empty()) {
        auto* first = window.findChild<QWidget*>(QLatin1String(table.tabOrder.front()));
        ASSERT_NE(first, nullptr) << table.tabOrder.front();
        QStringList expected;
        for (const char* name : table.tabOrder) {
            expected << QLatin1String(name);
        }
        expected << expected.first();
        EXPECT_EQ(tabChain(window, first, table.tabOrder.size()), expected) << "the chain closes";
    }
}

} // namespace ControlTable
