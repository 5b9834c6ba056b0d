#pragma once

#include "platform/ui/Form.h"

class Program;

// The about window.
class TForm15 : public Form {
    Q_OBJECT
public:
    explicit TForm15(Program& program);

private:
    Program& program;
};
