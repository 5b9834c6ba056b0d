#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The backup prompt.
class TForm7 : public Form {
    Q_OBJECT
public:
    explicit TForm7(FormRegistry& program);

private:
    FormRegistry& program;
};
