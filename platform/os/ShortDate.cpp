/*
 * Passes both conversions straight to the shortdate functions, adding no checks itself.
 */
#include "platform/os/ShortDate.h"

#include "core/ShortDate.h"

namespace os {

QString shortDateText(QDate date) {
    return shortdate::text(date);
}

QDate shortDateFromText(const QString& text) {
    return shortdate::fromText(text);
}
} // namespace os
