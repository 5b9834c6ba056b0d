#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The question bank window.
class TForm13 : public Form {
    Q_OBJECT
public:
    explicit TForm13(FormRegistry& program);

private:
    FormRegistry& program;
};
