#pragma once

#include <QTableView>
#include <optional>

class Services;

// A data grid: a table view with in-place editing whose current row follows its model's current
// record. Typing into a cell starts a change of that row; the change is kept while the current row
// stays; Down on the last row or Insert appends a new row; Delete removes the current row after the
// toolkit's question; Esc drops the row's change. The model does the work (removeRows, insertRows,
// revert); the grid only asks.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    DataGrid(Services& services, QWidget* parent);

    // Hands the text of a cell still being typed to the model, as Enter would.
    void commitTypedText();
    // The column takes the width the other columns leave, and at least the minimum (the grid then
    // scrolls sideways); the others keep the widths set.
    void setSpareWidthColumn(int column, int minimumWidth);
    // The column is as wide as its title, whatever its cells hold.
    void fitColumnToTitle(int column);

public Q_SLOTS:
    // Shows the row as current without telling it back; -1 shows none.
    void setCurrentRow(int row);

Q_SIGNALS:
    // The user made another row current.
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void deleteCurrentRow();
    void appendRow();

    Services& services;
    bool following = false;
    // A hidden grid only notes the row to show; setting it costs a layout nobody sees.
    std::optional<int> rowToShow;
    int spareColumn = -1;
    int spareMinimum = 0;
    void giveSpareWidth();
};
