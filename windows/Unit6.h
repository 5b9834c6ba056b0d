#pragma once

#include "platform/ui/Form.h"

class FormRegistry;

// The skins window.
class TForm6 : public Form {
    Q_OBJECT
public:
    explicit TForm6(FormRegistry& program);

private:
    FormRegistry& program;
};
