#include "ShortDate.h"

#include <QLocale>

namespace os {
namespace {
QLocale shortDateLocale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
} // namespace

QString shortDateText(QDate date) {
    return shortDateLocale().toString(date, QLocale::ShortFormat);
}

QDate shortDateFromText(const QString& text) {
    return shortDateLocale().toDate(text, QLocale::ShortFormat);
}
} // namespace os
