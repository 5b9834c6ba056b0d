#pragma once

#include "platform/ui/Form.h"

class Program;

// The question bank window.
class TForm13 : public Form {
    Q_OBJECT
public:
    explicit TForm13(Program& program);

private:
    Program& program;
};
