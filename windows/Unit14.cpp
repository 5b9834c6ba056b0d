#include "Unit14.h"

#include "FormRegistry.h"

TForm14::TForm14(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form14"), QStringLiteral("Поиск"), QSize(385, 52))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("test"))
    , program(owner) {}
