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

    Built<DataGrid> DBGrid1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};
    Built<QPushButton> sBitBtn3{this};
    Built<QPushButton> sBitBtn4{this};
    Built<QPushButton> sBitBtn5{this};
    Built<QPushButton> sBitBtn6{this};
    Built<QPushButton> sBitBtn7{this};
    Built<QPushButton> sBitBtn8{this};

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
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    TableCursor& questions();

    FormRegistry& program;
};
