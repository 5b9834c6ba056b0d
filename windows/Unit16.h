#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The manual window.
class TForm16 : public Form {
    Q_OBJECT
public:
    explicit TForm16(FormRegistry& program);

private:
    FormRegistry& program;
};
