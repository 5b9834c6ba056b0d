#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QLineEdit;
class QPushButton;

// The search window shared by the users and lectures windows: the caller sets the search mode and
// the caption; "OK" looks the text up in the caller's cursor and copies what it finds into the
// caller's controls.
class TForm4 : public Form {
    Q_OBJECT
public:
    explicit TForm4(FormRegistry& program);

    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit1{this};
    // The search mode: "2" accounts, "1" lectures, "0" none. Shown in the window.
    Built<QLabel> Label1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};

    void sBitBtn2Click();

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void findAccount();
    void findLecture();

    FormRegistry& program;
};
