#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QComboBox;
class QLabel;
class QPushButton;

// The skins window: the skins on offer, the one in use, and "Применить", which draws every window of
// the program in the chosen skin and keeps the choice for the next start.
class TForm6 : public Form {
    Q_OBJECT
public:
    explicit TForm6(FormRegistry& program);

    Built<QLabel> sLabelFX1{this};
    Built<QComboBox> sComboBox1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};

    void FormActivate() override;
    void sBitBtn2Click();

private:
    void buildControls() override;
    void createControls();
    void placeControls();

    FormRegistry& program;
};
