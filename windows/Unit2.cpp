#include "Unit2.h"

#include "app/Program.h"

TForm2::TForm2(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form2"), QStringLiteral("Пользователи"),
           QSize(513, 220))
    , ADOConnection1(QStringLiteral("base.mdb"))
    , ADOTable1(ADOConnection1, QStringLiteral("users"))
    , program(owner) {}
