#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QLineEdit;
class QPushButton;

// The question search window: finds a question by the beginning of its text in its own cursor and
// makes the question of that text the current row of the bank window's grid.
class TForm14 : public Form {
    Q_OBJECT
public:
    explicit TForm14(FormRegistry& program);

    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit1{this};
    Built<QPushButton> sBitBtn1{this};
    Database ADOConnection1;
    TableCursor ADOTable1;

    void sBitBtn1Click();

private:
    void buildControls() override;
    void createControls();
    void placeControls();

    FormRegistry& program;
};
