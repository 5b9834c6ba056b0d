#pragma once

#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;

// The search window shared by the users and lectures windows.
class TForm4 : public Form {
    Q_OBJECT
public:
    explicit TForm4(FormRegistry& program);

    QLabel* Label1 = nullptr;
    QLabel* sLabelFX1 = nullptr;

private:
    FormRegistry& program;
};
