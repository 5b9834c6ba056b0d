#include "Unit5.h"

#include "app/Program.h"

TForm5::TForm5(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form5"), QStringLiteral("Лекции"), QSize(337, 316))
    , ADOConnection1(QStringLiteral("base.mdb"))
    , ADOTable1(ADOConnection1, QStringLiteral("lection"))
    , program(owner) {}
