/*
 * Turns a cell's typed value into the plain text that csvField then guards and quotes.
 */
#include "platform/spreadsheet/TableWriter.h"

#include "core/ShortDate.h"

namespace TableWriter {

QString Cell::text() const {
    if (const auto* number = std::get_if<qint64>(&value)) {
        return QString::number(*number);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        // Fifteen significant digits drop binary noise, so 0.1 + 0.2 gives 0,3.
        return QString::number(*number, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (const auto* string = std::get_if<QString>(&value)) {
        return *string;
    }
    if (const auto* date = std::get_if<QDate>(&value)) {
        return date->toString(shortdate::pattern);
    }
    // A cell made from an invalid date ends here too.
    return {};
}

} // namespace TableWriter
