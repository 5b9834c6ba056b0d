#pragma once

#include "data/Schema.h"

#include <QString>
#include <QVariant>

// How a field's stored value reads and is written, by the field's kind. Dates are stored as ISO text
// (yyyy-MM-dd) and shown in the short date format of the program's locale.
namespace FieldValue {
// The display text: an empty field is the empty text, an integer its decimal digits, a date its
// short date.
QString displayText(FieldKind kind, const QVariant& stored);
// The value as a 32-bit integer; an empty field reads 0. Throws ConversionError for a date, a text
// that is not a whole number, or a number outside the 32-bit range.
qint32 toInteger(const FieldSpec& field, const QVariant& stored);
// The value to store for a text written into a field of this kind (an empty text stores nothing).
// Throws ConversionError when the text does not fit the kind, DatabaseError for an auto-number.
QVariant fromText(const FieldSpec& field, const QString& text);
// The stored value a Locate compares against, or an invalid QVariant when no stored value can equal
// the text (a word looked for in an integer field).
QVariant lookupValue(FieldKind kind, const QString& text);
// Whether a stored value equals the looked-up value as a whole (letter case counted).
bool equals(FieldKind kind, const QVariant& stored, const QVariant& looked);
} // namespace FieldValue
