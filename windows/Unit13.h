#pragma once

#include "platform/ui/Form.h"

class DataGrid;
class FormRegistry;
class QPushButton;
class TableCursor;

// The question bank window: the question editor's cursor in a grid, one row per question, edited in
// place, with buttons that move through it, delete its current question, open the editor to add or
// change one, and open the search.
class TForm13 : public Form {
    Q_OBJECT
public:
    explicit TForm13(FormRegistry& program);

    DataGrid* DBGrid1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
    QPushButton* sBitBtn5 = nullptr;
    QPushButton* sBitBtn6 = nullptr;
    QPushButton* sBitBtn7 = nullptr;
    QPushButton* sBitBtn8 = nullptr;

    void sBitBtn1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();
    void sBitBtn4Click();
    void sBitBtn5Click();
    void sBitBtn6Click();
    void sBitBtn7Click();
    void sBitBtn8Click();
    bool FormCloseQuery() override;

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    TableCursor& questions();

    FormRegistry& program;
};
