#include "ShortDate.h"

#include <QLocale>

namespace os {
QString shortDateText(QDate date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}
} // namespace os
