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

    QLabel* sLabelFX1 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    // The search mode: "2" accounts, "1" lectures, "0" none. Shown in the window.
    QLabel* Label1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;

    void sBitBtn2Click();

private:
    void createControls();
    void placeControls();
    void findAccount();
    void findLecture();

    FormRegistry& program;
};
