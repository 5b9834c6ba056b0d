#include "Unit6.h"

#include "FormRegistry.h"

TForm6::TForm6(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form6"), QStringLiteral("Скины"), QSize(201, 116))
    , program(owner) {}
