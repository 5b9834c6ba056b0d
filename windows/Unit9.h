#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QLineEdit;
class QPushButton;

// The score window: the names, points, grade and percentage of the attempt just ended.
class TForm9 : public Form {
    Q_OBJECT
public:
    explicit TForm9(FormRegistry& program);

    QLabel* sLabelFX8;
    QLineEdit* sEdit1;
    QLabel* sLabelFX10;
    QLineEdit* sEdit2;
    QLabel* sLabelFX11;
    QLineEdit* sEdit3;
    QLabel* sLabelFX1;
    QLabel* sLabelFX2;
    QLabel* sLabelFX3;
    QLabel* sLabelFX5;
    QLabel* sLabelFX6;
    QLabel* sLabelFX4;
    QLabel* sLabelFX7;
    QLabel* sLabelFX9;
    QPushButton* sBitBtn2;

    void sBitBtn2Click();

protected:
    void titleBarClosed() override;

private:
    void createControls();
    void placeControls();

    FormRegistry& program;
};
