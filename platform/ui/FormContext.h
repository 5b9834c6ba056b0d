#pragma once

#include "platform/ui/FormStack.h"

class Services;

// What the windows of one program share: the stack that knows which of them is shown and active,
// and the seam to the desktop.
class FormContext {
public:
    explicit FormContext(Services& seam)
        : services(seam) {}
    FormContext(const FormContext&) = delete;
    FormContext& operator=(const FormContext&) = delete;

    Services& services;
    FormStack stack;
};
