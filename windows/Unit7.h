#pragma once

#include "platform/ui/Form.h"

class Program;

// The backup prompt.
class TForm7 : public Form {
    Q_OBJECT
public:
    explicit TForm7(Program& program);

private:
    Program& program;
};
