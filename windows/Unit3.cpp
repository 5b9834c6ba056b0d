#include "Unit3.h"

#include "app/Program.h"

TForm3::TForm3(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form3"), QStringLiteral("Идентификация"),
           QSize(329, 132))
    , program(owner) {}
