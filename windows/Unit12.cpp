#include "Unit12.h"

#include "app/Program.h"

TForm12::TForm12(Program& owner)
    : Form(owner.stack, owner.services, QStringLiteral("Form12"), QStringLiteral("Добавить\\Изменить вопрос"),
           QSize(457, 332))
    , ADOConnection1(QStringLiteral("base.mdb"))
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}
