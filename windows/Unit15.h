#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The about window.
class TForm15 : public Form {
    Q_OBJECT
public:
    explicit TForm15(FormRegistry& program);

private:
    FormRegistry& program;
};
