#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The login window.
class TForm3 : public Form {
    Q_OBJECT
public:
    explicit TForm3(FormRegistry& program);

private:
    FormRegistry& program;
};
