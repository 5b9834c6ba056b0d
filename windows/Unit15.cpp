#include "Unit15.h"

#include "app/Program.h"

TForm15::TForm15(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form15"), QStringLiteral("Об авторе"),
           QSize(441, 228))
    , program(owner) {}
