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

    QLabel* sLabelFX8 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLabel* sLabelFX10 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QLabel* sLabelFX11 = nullptr;
    QLineEdit* sEdit3 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QLabel* sLabelFX5 = nullptr;
    QLabel* sLabelFX6 = nullptr;
    QLabel* sLabelFX4 = nullptr;
    QLabel* sLabelFX7 = nullptr;
    QLabel* sLabelFX9 = nullptr;
    QPushButton* sBitBtn2 = nullptr;

    void sBitBtn2Click();

protected:
    void titleBarClosed() override;

private:
    void createControls();
    void placeControls();

    FormRegistry& program;
};
