#include "Unit4.h"

#include "FormRegistry.h"

TForm4::TForm4(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form4"), QStringLiteral("Поиск"), QSize(329, 76))
    , program(owner) {}
