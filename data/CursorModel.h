#pragma once

#include "data/TableCursor.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

// A table model over a cursor, for a data grid: one row per record in cursor order, the chosen fields
// as columns. Rows are taken from the cursor a block at a time as the view scrolls to them, and a
// record's fields are read only when the view asks for them, so a grid over a million records opens
// as fast as over ten.
//
// The view's current row and the cursor's current record are one: a move of the cursor (by a button,
// a search) is told by currentRowChanged, and setCurrentRow moves the cursor. Editing is the cursor's:
// writing a cell starts a change of the record, which is posted when the current row moves; a row
// appended at the end starts a new record; removing the current row deletes its record. A failure of
// the data layer leaves the cursor as it was and is told by failed(). A text the window's check refuses
// is told by refused() and goes nowhere: no change is started for it.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };
    // Why a text may not be written into the field, for the user to read; empty when it may.
    using TextCheck = std::function<QString(const QString& field, const QString& text)>;

    CursorModel(TableCursor& cursor, std::vector<Column> columns, QObject* parent = nullptr);
    ~CursorModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Only appending one row at the end: a new record comes last in cursor order.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    // Only one row: its record is deleted (the started new record is dropped).
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The started change stays until the current row moves; revert drops it.
    bool submit() override;
    void revert() override;

    // The row of the cursor's current record; -1 when it has none.
    int currentRow();
    // Checked before a cell's text reaches the cursor.
    void setTextCheck(TextCheck check) { textCheck = std::move(check); }

public Q_SLOTS:
    void setCurrentRow(int row);

Q_SIGNALS:
    void currentRowChanged(int row);
    void failed(const QString& message);
    void refused(const QString& message);

private:
    bool attempt(const std::function<void()>& work);
    void cursorChanged(const TableCursor::Event& event);
    int rowOf(qint64 rowid);
    qint64 rowidAt(int row) const;
    bool isNewRow(int row) const { return pendingRow && row == int(rows.size()); }
    void loadBlock();
    void loadAll();
    // Reads blocks of rows while the last rowid read says more are wanted, or until the end.
    void loadWhile(const std::function<bool(qint64)>& beyondLastRead);
    void appendNewRow();
    void dropNewRow();
    void tellCurrentRow();

    TableCursor& cursor;
    std::vector<Column> columns;
    std::vector<int> fieldIndexes;
    int listener = 0;
    // The rowids of the rows the view has been given, in cursor order (ascending).
    std::vector<qint64> rows;
    bool allLoaded = false;
    // A started new record shows as one more row at the end.
    bool pendingRow = false;
    bool loading = false;
    TextCheck textCheck;
};
