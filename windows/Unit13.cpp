#include "Unit13.h"

#include "app/Program.h"

TForm13::TForm13(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form13"), QStringLiteral("Тесты"), QSize(553, 364))
    , program(owner) {}
