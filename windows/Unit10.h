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

    QLabel* sLabelFX1 = nullptr;
    NameEdit* sEdit1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    NameEdit* sEdit2 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    NameEdit* sEdit3 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;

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
