#include "Unit4.h"

#include "app/Program.h"

TForm4::TForm4(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form4"), QStringLiteral("Поиск"), QSize(329, 76))
    , program(owner) {}
