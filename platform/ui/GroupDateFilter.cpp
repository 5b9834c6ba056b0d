/*
 * Builds the controls through the window's own helpers and reads them afresh at each query, so an
 * answer reflects what the boxes hold at that moment. The entry mode given at construction decides
 * both how a refill restores the group and how the group is read back.
 */
#include "platform/ui/GroupDateFilter.h"

#include "platform/Services.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString everyGroup = QStringLiteral("Все группы");
} // namespace

// The controls are declared before window and entry and so are initialised first; their
// initialisers must use the parameters, not those members. Each label comes before the control
// that takes it as buddy.
GroupDateFilter::GroupDateFilter(Form& owner, GroupEntry groupEntry)
    : groupLabel(owner.makeLabel("groupLabel", QStringLiteral("&Группа:")))
    , groupBox(owner.makeComboBox(
          "groupBox", groupEntry == GroupEntry::Chosen ? QStringList{everyGroup} : QStringList{}, groupLabel))
    , fromLabel(owner.makeLabel("fromLabel", QStringLiteral("&С даты:")))
    , fromEdit(owner.makeEdit("fromEdit", fromLabel))
    , toLabel(owner.makeLabel("toLabel", QStringLiteral("&По дату:")))
    , toEdit(owner.makeEdit("toEdit", toLabel))
    , window(owner)
    , entry(groupEntry) {
    groupBox->setEditable(entry == GroupEntry::Typed);
}

void GroupDateFilter::fillGroups(const QStringList& groups) {
    // Read before clear(), which would lose it.
    const QString kept = groupBox->currentText();
    groupBox->clear();
    groupBox->addItem(everyGroup);
    groupBox->addItems(groups);
    if (entry == GroupEntry::Chosen) {
        // findText gives -1 for a group no longer listed, which becomes 0, the entry for every
        // group.
        groupBox->setCurrentIndex(std::max(0, groupBox->findText(kept)));
    } else {
        groupBox->setEditText(kept.isEmpty() ? everyGroup : kept);
    }
}

std::optional<QString> GroupDateFilter::group() const {
    const QString text = groupBox->currentText();
    if (entry == GroupEntry::Chosen) {
        // Index 0 is the entry for every group and -1 an empty box; neither names a group.
        return groupBox->currentIndex() > 0 ? std::optional(text) : std::nullopt;
    }
    return text.isEmpty() || text == everyGroup ? std::nullopt : std::optional(text);
}

QString GroupDateFilter::fromText() const {
    return fromEdit->text().trimmed();
}

QString GroupDateFilter::toText() const {
    return toEdit->text().trimmed();
}

void GroupDateFilter::refuseDate(QLineEdit* edit) const {
    window.services.messageBox(
        QStringLiteral("«%1» — не дата. Введите дату как ДД.ММ.ГГГГ или оставьте поле пустым.")
            .arg(edit->text().trimmed()));
    edit->setFocus();
}
