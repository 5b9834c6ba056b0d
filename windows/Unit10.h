#pragma once

#include "platform/os/RandomSource.h"
#include "platform/ui/Form.h"
#include "platform/ui/NameEdit.h"

class FormRegistry;
class QLabel;
class QPushButton;

// The registration window: group, surname and first name of the test taker, and the draw of the
// forty questions of the attempt.
class TForm10 : public Form {
    Q_OBJECT
public:
    explicit TForm10(FormRegistry& program);

    Built<QLabel> sLabelFX1{this};
    Built<NameEdit> sEdit1{this};
    Built<QLabel> sLabelFX2{this};
    Built<NameEdit> sEdit2{this};
    Built<QLabel> sLabelFX3{this};
    Built<NameEdit> sEdit3{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};

    void sBitBtn2Click();
    void sBitBtn1Click();
    void FormClose() override;

protected:
    void titleBarClosed() override;

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void drawQuestions();

    FormRegistry& program;
    RandomSource random;
};
