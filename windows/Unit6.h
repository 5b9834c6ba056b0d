#pragma once

#include "platform/ui/Form.h"

class Program;

// The skins window.
class TForm6 : public Form {
    Q_OBJECT
public:
    explicit TForm6(Program& program);

private:
    Program& program;
};
