#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The search window shared by the users and lectures windows.
class TForm4 : public Form {
    Q_OBJECT
public:
    explicit TForm4(FormRegistry& program);

private:
    FormRegistry& program;
};
