/*
 * Builds labels and buttons whose captions serve both the keyboard, through the "&" mark, and
 * assistive technology, through a plain accessible name.
 */
#include "tools/launcher/Labels.h"

#include <QLabel>
#include <QPushButton>

namespace {
QString withoutMark(QString caption) {
    return caption.remove(QLatin1Char('&'));
}
} // namespace

QLabel* makeBuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    const QString name = withoutMark(caption);
    label->setAccessibleName(name);
    // "&Пароль:" names the label "Пароль:" and its edit "Пароль", without the colon.
    buddy->setAccessibleName(name.endsWith(QLatin1Char(':')) ? name.chopped(1) : name);
    return label;
}

QPushButton* makeButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(withoutMark(caption));
    // Push buttons in a dialog are autoDefault unless told otherwise and would take over Enter
    // when focused; with this off, Enter stays with the button the dialog marks as default.
    button->setAutoDefault(false);
    return button;
}
