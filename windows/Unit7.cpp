#include "Unit7.h"

#include "FormRegistry.h"

TForm7::TForm7(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form7"), QStringLiteral("Сохранение"), QSize(196, 92))
    , program(owner) {}
