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

    QLabel* sLabelFX1;
    NameEdit* sEdit1;
    QLabel* sLabelFX2;
    NameEdit* sEdit2;
    QLabel* sLabelFX3;
    NameEdit* sEdit3;
    QPushButton* sBitBtn1;
    QPushButton* sBitBtn2;

    void sBitBtn2Click();
    void sBitBtn1Click();
    void FormClose() override;

protected:
    void titleBarClosed() override;

private:
    void createControls();
    void placeControls();
    void drawQuestions();

    FormRegistry& program;
    RandomSource random;
};
