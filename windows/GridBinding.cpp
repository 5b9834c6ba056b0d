#include "windows/GridBinding.h"

#include "data/CursorModel.h"
#include "platform/Services.h"
#include "platform/ui/DataGrid.h"

void bindGrid(DataGrid& grid, CursorModel& model, Services& services) {
    grid.setModel(&model);
    QObject::connect(&model, &CursorModel::currentRowChanged, &grid, &DataGrid::setCurrentRow);
    QObject::connect(&grid, &DataGrid::currentRowChanged, &model, &CursorModel::setCurrentRow);
    QObject::connect(&model, &CursorModel::failed, &grid,
                     [&services](const QString& message) { services.errorBox(message); });
    // A refused text is a rule the user can keep, not a failure: it is told in the message box.
    QObject::connect(&model, &CursorModel::refused, &grid,
                     [&services](const QString& message) { services.messageBox(message); });
    grid.setCurrentRow(model.currentRow());
}
