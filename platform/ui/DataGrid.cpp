/*
 * Keeps the table's current row in step with a record position held elsewhere and turns keys into
 * requests to the model. Row changes run both ways: setCurrentRow brings a position in silently,
 * while currentChanged reports the moves made in the grid. A row set while the grid is hidden
 * waits for showEvent. One column can absorb the width the others leave, recomputed on each
 * resize.
 */
#include "platform/ui/DataGrid.h"

#include "platform/Services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

DataGrid::DataGrid(Services& seam, QWidget* parent)
    : QTableView(parent)
    , services(seam) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Tab moves on to the next control of the window instead of the next cell.
    setTabKeyNavigation(false);
    // Rows of one line each: the grid never measures a million of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

void DataGrid::setCurrentRow(int row) {
    if (!isVisible()) {
        // Only the latest row asked for while hidden is kept; showEvent applies it.
        rowToShow = row;
        return;
    }
    if (!model() || row == currentIndex().row()) {
        return;
    }
    // setCurrentIndex calls currentChanged before it returns, so this flag keeps a row set from
    // code from being emitted as currentRowChanged.
    following = true;
    if (row < 0) {
        setCurrentIndex({});
    } else {
        const QModelIndex target = model()->index(row, std::max(0, currentIndex().column()));
        setCurrentIndex(target);
        scrollTo(target);
    }
    following = false;
}

void DataGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (rowToShow) {
        const int row = *rowToShow;
        // Cleared before the call, so the noted row is applied once and a later show doesn't bring
        // back an old position.
        rowToShow.reset();
        setCurrentRow(row);
    }
}

void DataGrid::setSpareWidthColumn(int column, int minimumWidth) {
    spareColumn = column;
    spareMinimum = minimumWidth;
    giveSpareWidth();
}

void DataGrid::fitColumnToTitle(int column) {
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    const int title = horizontalHeader()->sectionSizeHint(column);
    setColumnWidth(column, title);
    giveSpareWidth();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    giveSpareWidth();
}

void DataGrid::giveSpareWidth() {
    // The column may be chosen before a model is set or has that many columns; the width is then
    // left alone until a later call.
    if (spareColumn < 0 || !model() || spareColumn >= model()->columnCount()) {
        return;
    }
    int others = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (column != spareColumn && !isColumnHidden(column)) {
            others += columnWidth(column);
        }
    }
    // With a viewport of 500, a minimum of 150 and others of 300 the column gets 200; with others
    // of 400 it gets 150 and the grid scrolls sideways.
    setColumnWidth(spareColumn, std::max(spareMinimum, viewport()->width() - others));
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A move between cells of one row is not a change of record and emits nothing.
    if (!following && current.row() != previous.row()) {
        Q_EMIT currentRowChanged(current.row());
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState && model()) {
        const int row = currentIndex().row();
        // In an empty grid the row is -1 and so is rowCount() - 1, so Down appends the first row.
        // While the model can still fetch, the last loaded row is not the end.
        const bool lastRow = row == model()->rowCount() - 1 && !model()->canFetchMore({});
        switch (event->key()) {
        case Qt::Key_Delete:
            deleteCurrentRow();
            return;
        case Qt::Key_Insert:
            appendRow();
            return;
        case Qt::Key_Down:
            if (lastRow && event->modifiers() == Qt::NoModifier) {
                appendRow();
                return;
            }
            break;
        case Qt::Key_Escape:
            model()->revert();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::commitTypedText() {
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving on to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGrid::deleteCurrentRow() {
    const int row = currentIndex().row();
    if (row < 0 || !services.questionBox(QStringLiteral("Удалить запись?"))) {
        return;
    }
    model()->removeRow(row);
}

void DataGrid::appendRow() {
    // Everything is fetched first, so that rowCount() is the real end and the new row goes after
    // all the existing ones.
    while (model()->canFetchMore({})) {
        model()->fetchMore({});
    }
    const int row = model()->rowCount();
    // When the model refuses the row, the current cell stays where it was.
    if (model()->insertRow(row)) {
        setCurrentIndex(model()->index(row, std::max(0, currentIndex().column())));
    }
}
