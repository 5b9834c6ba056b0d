#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QPushButton;

// The backup prompt: shown when the users or lectures window closes after a change, it offers to
// start the data copy.
class TForm7 : public Form {
    Q_OBJECT
public:
    explicit TForm7(FormRegistry& program);

    Built<QLabel> sLabelFX1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};

    void sBitBtn2Click();

private:
    void buildControls() override;
    void createControls();
    void placeControls();

    FormRegistry& program;
};

// The data copy: the batch file beside the data, when it is the script the setup tool writes, started in
// a window of its own and not waited for.
void startBackupCommand(Services& services);
