#pragma once

class CursorModel;
class DataGrid;
class Services;

// Shows the model in the grid and keeps the grid's current row and the cursor's current record one,
// both ways; a failure of the data layer under the grid reaches the error box, a text the model's
// check refuses the message box.
void bindGrid(DataGrid& grid, CursorModel& model, Services& services);
