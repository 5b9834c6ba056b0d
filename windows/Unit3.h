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

    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit1{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLineEdit> sEdit2{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};

    void sBitBtn2Click();

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    void refuse();

    FormRegistry& program;
};
