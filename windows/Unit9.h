/*
 * Declares a passive display whose controls are public because TForm8 writes the results straight
 * into them. The window itself only handles leaving, by button or title bar.
 */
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

    Built<QLabel> sLabelFX8{this};
    Built<QLineEdit> sEdit1{this};
    Built<QLabel> sLabelFX10{this};
    Built<QLineEdit> sEdit2{this};
    Built<QLabel> sLabelFX11{this};
    Built<QLineEdit> sEdit3{this};
    Built<QLabel> sLabelFX1{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLabel> sLabelFX3{this};
    Built<QLabel> sLabelFX5{this};
    Built<QLabel> sLabelFX6{this};
    Built<QLabel> sLabelFX4{this};
    // Set before sLabelFX6: TForm8 derives the grade from the percentage read back from this
    // label.
    Built<QLabel> sLabelFX7{this};
    Built<QLabel> sLabelFX9{this};
    Built<QPushButton> sBitBtn2{this};

    void sBitBtn2Click();

protected:
    void titleBarClosed() override;

private:
    void buildControls() override;
    void createControls();
    void placeControls();

    // Held by reference, so the registry must outlive the window.
    FormRegistry& program;
};
