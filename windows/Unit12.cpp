#include "Unit12.h"

#include "FormRegistry.h"

TForm12::TForm12(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form12"), QStringLiteral("Добавить\\Изменить вопрос"), QSize(457, 332))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}
