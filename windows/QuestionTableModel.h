#pragma once

#include "course/ItemAnalysis.h"

#include <QAbstractTableModel>
#include <vector>

// The question table of the analysis window: one row per question drawn, the columns of
// ItemAnalysis::tableHeader(). The display shows figures with three decimals in the user's locale;
// sortRole gives every column's value to sort by, a number for the number columns, so that 10 comes
// after 9 and a missing figure comes first.
class QuestionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int sortRole = Qt::UserRole;
    enum Column {
        Id,
        Text,
        Drawn,
        Facility,
        Discrimination,
        UpperLower,
        OptionA,
        Unanswered = 11,
        Key,
        Flags,
        Efficiency,
        CorrelationA
    };

    explicit QuestionTableModel(QObject* parent = nullptr);
    void setQuestions(std::vector<ItemAnalysis::Question> questions);
    const std::vector<ItemAnalysis::Question>& questions() const { return rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant display(const ItemAnalysis::Question& question, int column) const;
    QVariant sortValue(const ItemAnalysis::Question& question, int column) const;

    std::vector<ItemAnalysis::Question> rows;
};
