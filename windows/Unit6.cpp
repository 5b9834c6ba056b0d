#include "Unit6.h"

#include "app/Program.h"

TForm6::TForm6(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form6"), QStringLiteral("Скины"), QSize(201, 116))
    , program(owner) {}
