#include "Unit2.h"

#include "FormRegistry.h"

TForm2::TForm2(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form2"), QStringLiteral("Пользователи"), QSize(513, 220))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("users"))
    , program(owner) {}
