#pragma once

#include "platform/ui/Form.h"

class Program;

// The login window.
class TForm3 : public Form {
    Q_OBJECT
public:
    explicit TForm3(Program& program);

private:
    Program& program;
};
