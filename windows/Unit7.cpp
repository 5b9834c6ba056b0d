#include "Unit7.h"

#include "app/Program.h"

TForm7::TForm7(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form7"), QStringLiteral("Сохранение"), QSize(196, 92))
    , program(owner) {}
