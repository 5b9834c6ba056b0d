#include "platform/ui/Controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

int labelInteger(const QLabel* label) {
    bool ok = false;
    const int value = label->text().toInt(&ok);
    if (!ok) {
        throw std::invalid_argument(
            QStringLiteral("«%1» не является целым числом.").arg(label->text()).toStdString());
    }
    return value;
}

namespace {
// The password character is a hint of the style. A style sheet could give it too, but an edit made
// while the skin's sheet is on reads the hint before its own sheet applies, and keeps the skin's dot.
// A style of the edit's own is read at once and stays the base under any skin.
class PasswordStarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

void showPasswordAsStars(QLineEdit* edit) {
    auto* style = new PasswordStarStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

namespace {
// Qt's own combo box interface, which the widgets library keeps private, with one change: the name is
// the accessible name its label gave, where Qt's reading on this desktop names the box by its text.
// Everything else a screen reader uses is Qt's: the list child holding every entry (and the line edit
// of an editable box), the actions that open the list, the text as the value.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const QComboBox* box = comboBox();
        if (kind == QAccessible::Value) {
            return box->isEditable() ? box->lineEdit()->text() : box->currentText();
        }
        if (kind == QAccessible::Name && !box->accessibleName().isEmpty()) {
            return box->accessibleName();
        }
        if (kind == QAccessible::Accelerator) {
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(comboBox()->view());
        }
        if (index == 1 && comboBox()->isEditable()) {
            return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) {
            return -1;
        }
        if (child->object() == comboBox()->view()) {
            return 0;
        }
        if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QComboBox* box = comboBox();
        if (box->isEditable()) {
            const QLineEdit* edit = box->lineEdit();
            if (QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) {
                return child(1);
            }
        }
        return nullptr;
    }

    // An editable box is the focus proxy of its line edit, which so never has the focus itself.
    QAccessibleInterface* focusChild() const override {
        return comboBox()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction()) {
            return QComboBox::tr("Open the combo box selection popup");
        }
        return {};
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        if (comboBox()->view()->isVisible()) {
            comboBox()->hidePopup();
        } else {
            comboBox()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        return new NamedComboBox(static_cast<QComboBox*>(object));
    }
    return nullptr;
}
} // namespace

void nameComboBoxesByTheirLabel() {
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    (void)installed;
}

BusyCursor::BusyCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void setBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

bool isBold(const QWidget* widget) {
    return widget->font().bold();
}

namespace {
// Entries of one line share one size, which the list measures on its last entry: a long last title
// made every entry that wide, with a horizontal scroll bar, and cut the others at that width. Asking
// for no width lets each entry take the list's own, so a longer title ends in an ellipsis within the
// list and shows whole in its tooltip.
class ListWidthEntries final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {0, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};
} // namespace

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ListWidthEntries(this));
    // A Ctrl+click on the selected entry clears the selection: that is no entry to open.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* entry) {
        if (entry->isSelected()) {
            Q_EMIT userClicked();
        }
    });
    const auto changedElsewhere = [this] {
        if (!appending) {
            onlyAppended = false;
        }
    };
    QAbstractItemModel* entries = model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, changedElsewhere);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, changedElsewhere);
    connect(entries, &QAbstractItemModel::rowsMoved, this, changedElsewhere);
    connect(entries, &QAbstractItemModel::dataChanged, this, changedElsewhere);
    connect(entries, &QAbstractItemModel::layoutChanged, this, changedElsewhere);
    connect(entries, &QAbstractItemModel::modelReset, this, changedElsewhere);
}

int ListBox::itemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setItemIndex(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString ListBox::itemText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

namespace {
bool oneLineEach(const QStringList& entries) {
    return std::none_of(entries.begin(), entries.end(),
                        [](const QString& entry) { return entry.contains(QLatin1Char('\n')); });
}
} // namespace

void ListBox::appendEntries(const QStringList& entries) {
    if (count() == 0) {
        appended.clear();
        onlyAppended = true;
    }
    setUniformItemSizes(oneLineEach(entries) && (count() == 0 || uniformItemSizes()));
    appending = true;
    addItems(entries);
    appending = false;
    if (onlyAppended) {
        // Shared with the caller's list while the list is filled in one step.
        appended = appended.isEmpty() ? entries : appended + entries;
    }
}

void ListBox::replaceEntries(const QStringList& entries) {
    if (!onlyAppended || appended != entries) {
        clear();
        appendEntries(entries);
        return;
    }
    // The entries and their common height stay as appendEntries made them.
    selectionModel()->clear();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int before = itemIndex();
    QListWidget::keyPressEvent(event);
    if (itemIndex() != before && itemIndex() >= 0) {
        Q_EMIT userClicked();
    }
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QListWidgetItem* entry = itemAt(help->pos()); entry && !entry->text().isEmpty()) {
            QToolTip::showText(help->globalPos(), entry->text(), viewport(), visualItemRect(entry));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListWidget::viewportEvent(event);
}

PressButton::PressButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setCheckable(true);
}

namespace {
// A panel is at least the width its window gives it and as wide as its text needs in the font in use:
// the widths were chosen for one font, and a wider one (a skin's, or the only one a system has) cut
// «Уровень» to «/ровень». The label asks for its width anew whenever its text or font changes.
class StatusPanel final : public QLabel {
public:
    StatusPanel(int width, const QString& text, QWidget* parent)
        : QLabel(text, parent)
        , leastWidth(width) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        resize(width, height());
    }
    // Half an "x" either side, so that a text that sets the width does not touch the panel's frame.
    QSize sizeHint() const override {
        QSize hint = QLabel::sizeHint();
        hint.setWidth(std::max(leastWidth, hint.width() + fontMetrics().horizontalAdvance(QLatin1Char('x'))));
        return hint;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int leastWidth;
};
} // namespace

StatusBar::StatusBar(QWidget* parent)
    : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
    // The window places the bar; panels wider than it (a long location) are cut at its end.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

void StatusBar::addPanel(int width, Qt::Alignment alignment, const QString& text) {
    auto* panel = new StatusPanel(width, text, this);
    panel->setObjectName(QStringLiteral("panel%1").arg(panels.size()));
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    layout->insertWidget(layout->count() - 1, panel);
    panels.push_back(panel);
}

QString StatusBar::panelText(int index) const {
    return panels.at(size_t(index))->text();
}

void StatusBar::setPanelText(int index, const QString& text) {
    panels.at(size_t(index))->setText(text);
}
