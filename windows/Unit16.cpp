#include "Unit16.h"

#include "FormRegistry.h"

TForm16::TForm16(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form16"), QStringLiteral("Руководство пользователя"), QSize(564, 429))
    , program(owner) {}
