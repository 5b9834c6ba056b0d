#pragma once

#include <QDate>
#include <QString>

namespace os {
// The date in the short date format of the program's locale (dd.MM.yyyy under Russian settings).
QString shortDateText(QDate date);
} // namespace os
