#include "Unit15.h"

#include "FormRegistry.h"

TForm15::TForm15(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form15"), QStringLiteral("Об авторе"), QSize(441, 228))
    , program(owner) {}
