#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: a teacher's name and password, checked against the accounts of the users window.
class TForm3 : public Form {
    Q_OBJECT
public:
    explicit TForm3(FormRegistry& program);

    QLabel* sLabelFX1 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;

    void sBitBtn2Click();

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    void refuse();

    FormRegistry& program;
};
