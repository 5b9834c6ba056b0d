#pragma once

#include "platform/ui/Form.h"

class Program;

// The search window shared by the users and lectures windows.
class TForm4 : public Form {
    Q_OBJECT
public:
    explicit TForm4(Program& program);

private:
    Program& program;
};
