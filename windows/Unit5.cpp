#include "Unit5.h"

#include "FormRegistry.h"

TForm5::TForm5(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form5"), QStringLiteral("Лекции"), QSize(337, 316))
    , ADOConnection1(databaseFileName)
    , ADOTable1(ADOConnection1, QStringLiteral("lection"))
    , program(owner) {
    sMemo1 = makeMemo("sMemo1");
}
