#include "Unit14.h"

#include "app/Program.h"

TForm14::TForm14(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form14"), QStringLiteral("Поиск"), QSize(385, 52))
    , ADOConnection1(QStringLiteral("base.mdb"))
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}
