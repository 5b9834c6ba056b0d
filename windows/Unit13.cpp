#include "Unit13.h"

#include "FormRegistry.h"

TForm13::TForm13(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form13"), QStringLiteral("Тесты"), QSize(553, 364))
    , program(owner) {}
