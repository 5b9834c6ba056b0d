#include "Unit16.h"

#include "app/Program.h"

TForm16::TForm16(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form16"), QStringLiteral("Руководство пользователя"),
           QSize(564, 429))
    , program(owner) {}
