#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Form;
class QComboBox;
class QLabel;
class QLineEdit;

// The group and the two dates that choose results, as a window asks for them: the group box («Все
// группы», then the groups present) and the edits «С даты» and «По дату», each with its label as buddy
// and named by it for a screen reader. Made on the window's client area, in that tab order; the window
// places them in its own layout and gives the edits their hints.
class GroupDateFilter {
public:
    // Whether a group is only chosen from the list, or can be typed too.
    enum class GroupEntry { Chosen, Typed };

    GroupDateFilter(Form& window, GroupEntry entry);

    QLabel* const groupLabel;
    QComboBox* const groupBox;
    QLabel* const fromLabel;
    QLineEdit* const fromEdit;
    QLabel* const toLabel;
    QLineEdit* const toEdit;

    // Lists «Все группы» and the groups, keeping the group that was chosen or typed.
    void fillGroups(const QStringList& groups);
    // The group chosen or typed; nothing for every group.
    std::optional<QString> group() const;
    // The dates as typed, white space around them dropped.
    QString fromText() const;
    QString toText() const;
    // Says that the edit holds no date, and puts the focus there.
    void refuseDate(QLineEdit* edit) const;

private:
    Form& window;
    GroupEntry entry;
};
