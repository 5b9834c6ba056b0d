#include "Unit3.h"

#include "FormRegistry.h"

TForm3::TForm3(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form3"), QStringLiteral("Идентификация"), QSize(329, 132))
    , program(owner) {}
