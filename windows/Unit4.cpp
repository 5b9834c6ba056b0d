#include "Unit4.h"

#include "FormRegistry.h"

#include <QLabel>

TForm4::TForm4(FormRegistry& owner)
    : Form(owner, QStringLiteral("Form4"), QStringLiteral("Поиск"), QSize(329, 76))
    , program(owner) {
    Label1 = makeLabel("Label1", QStringLiteral("0"));
    sLabelFX1 = makeLabel("sLabelFX1", QStringLiteral("Пользователь"), true);
}
