/*
 * Feeds question statistics to a table view: setQuestions() replaces the rows, and data() answers
 * each role from the Question of the row asked for. display() builds the text of a cell and
 * sortValue() the value to sort it by, both choosing the field by the Column enum. Option and
 * correlation columns become array indexes by subtracting OptionA or CorrelationA. The enum and
 * ItemAnalysis::tableHeader() must therefore agree in the order and number of columns.
 */
#include "windows/QuestionTableModel.h"

#include <QFont>
#include <QLocale>

namespace {
QString shown(std::optional<double> figure) {
    // In a locale with a decimal comma, 0.41666 is shown as "0,417". A missing figure becomes a
    // dash, so it can't be mistaken for zero.
    return figure ? QLocale().toString(*figure, 'f', 3) : QStringLiteral("—");
}

// A missing figure sorts before every real one.
double sortable(std::optional<double> figure) {
    return figure ? *figure : -1e9;
}

// Index of the right option, 0 for "A" up to 4 for "E". A key that is empty, longer than one
// letter or not among these letters gives -1, which matches no option column, so no option is
// marked.
int keyOption(const ItemAnalysis::Question& question) {
    return question.key.size() == 1 ? int(QStringLiteral("ABCDE").indexOf(question.key[0])) : -1;
}
} // namespace

QuestionTableModel::QuestionTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void QuestionTableModel::setQuestions(std::vector<ItemAnalysis::Question> questions) {
    beginResetModel();
    // The rows change between the two reset calls, so that attached views drop their indexes into
    // the old rows.
    rows = std::move(questions);
    endResetModel();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int QuestionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows.size());
}

int QuestionTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ItemAnalysis::tableHeader().size());
}

QVariant QuestionTableModel::display(const ItemAnalysis::Question& question, int column) const {
    switch (column) {
    case Id:
        return QString::number(question.id);
    case Text:
        return ItemAnalysis::textStart(question.text);
    case Drawn:
        return QString::number(question.all.draws);
    case Facility:
        return shown(question.facility);
    case Discrimination:
        return shown(question.discrimination);
    case UpperLower:
        return shown(question.upperLower);
    case Unanswered:
        return QString::number(question.all.unanswered);
    case Key:
        return question.key;
    case Flags:
        return ItemAnalysis::words(question.flags).join(QStringLiteral(", "));
    case Efficiency:
        return shown(question.efficiency);
    default:
        break;
    }
    // The switch has already taken columns 11 to 14, so what is left is a correlation (15 and up)
    // or an option count (6 to 10). Column 17 gives correlation 17 - 15 = 2, and column 8 gives
    // count 8 - 6 = 2, both for option C.
    if (column >= CorrelationA) {
        return shown(question.options[size_t(column - CorrelationA)].correlation);
    }
    const int option = column - OptionA;
    const QString count = QString::number(question.all.options[size_t(option)]);
    return option == keyOption(question) ? count + QStringLiteral(" ✓") : count;
}

QVariant QuestionTableModel::sortValue(const ItemAnalysis::Question& question, int column) const {
    switch (column) {
    case Id:
        return question.id;
    case Text:
        return ItemAnalysis::textStart(question.text);
    case Drawn:
        return question.all.draws;
    case Facility:
        return sortable(question.facility);
    case Discrimination:
        return sortable(question.discrimination);
    case UpperLower:
        return sortable(question.upperLower);
    case Unanswered:
        return question.all.unanswered;
    case Key:
        return question.key;
    case Flags:
        return ItemAnalysis::words(question.flags).join(QStringLiteral(", "));
    case Efficiency:
        return sortable(question.efficiency);
    default:
        // The count is returned without the check mark that display() adds, so it sorts as a
        // number.
        return column >= CorrelationA ? sortable(question.options[size_t(column - CorrelationA)].correlation)
                                      : QVariant(question.all.options[size_t(column - OptionA)]);
    }
}

QVariant QuestionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows.size())) {
        return {};
    }
    const ItemAnalysis::Question& question = rows[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return display(question, column);
    case sortRole:
        return sortValue(question, column);
    case Qt::TextAlignmentRole:
        return column == Text || column == Flags || column == Key
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        // The range test comes first, as column - OptionA is an option index only from OptionA up
        // to the column before Unanswered.
        if (column >= OptionA && column < Unanswered && column - OptionA == keyOption(question)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (column == Text) {
            return question.text;
        }
        if (column == Flags) {
            // The column may be too narrow for many flags at once.
            return display(question, column);
        }
        if (column >= OptionA && column < Unanswered) {
            const QString answer = question.answers[size_t(column - OptionA)];
            return column - OptionA == keyOption(question) ? answer + QStringLiteral(" (правильный ответ)")
                                                           : answer;
        }
        return {};
    default:
        return {};
    }
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // value() gives an empty string for a section beyond the list, where operator[] would need a
    // valid index.
    return ItemAnalysis::tableHeader().value(section);
}
