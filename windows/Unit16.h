#pragma once

#include "platform/ui/Form.h"

class Program;

// The manual window.
class TForm16 : public Form {
    Q_OBJECT
public:
    explicit TForm16(Program& program);

private:
    Program& program;
};
