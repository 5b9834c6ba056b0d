#pragma once

#include <QDate>
#include <QString>

namespace os {
// Dates in result files and in the results table: the Russian short format dd.MM.yyyy, whatever the
// machine's locale (core/ShortDate.h, which the tables' date fields read through as well).
QString shortDateText(QDate date);
// The date the text holds in that format; an invalid date when it holds none.
QDate shortDateFromText(const QString& text);
} // namespace os
