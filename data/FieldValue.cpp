/*
 * Converts between the stored form of a field and the forms the program works with: shown text,
 * typed text, 32-bit numbers and search values. Whole numbers are produced as 64-bit integers and
 * dates as ISO text, by fromText for writing and by lookupValue for searching, and the reading
 * functions expect those forms. Text that does not fit the kind makes fromText throw, while
 * lookupValue answers with an invalid QVariant.
 */
#include "data/FieldValue.h"

#include "core/ShortDate.h"
#include "data/Errors.h"

#include <QDate>
#include <limits>

namespace {

const QString isoDateFormat = QStringLiteral("yyyy-MM-dd");

// Only the first ten characters count, so "2024-03-05 10:30:00" reads as 5 March 2024. Other text
// gives an invalid date, which callers must expect.
QDate storedDate(const QVariant& value) {
    return QDate::fromString(value.toString().left(10), isoDateFormat);
}

qint32 inInt32Range(qint64 value) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        throw ConversionError(QStringLiteral("Число %1 не помещается в целое поле.").arg(value));
    }
    return qint32(value);
}

bool isEmpty(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

} // namespace

namespace FieldValue {

QString displayText(FieldKind kind, const QVariant& stored) {
    if (isEmpty(stored)) {
        return {};
    }
    switch (kind) {
    case FieldKind::DateTime: {
        const QDate date = storedDate(stored);
        // A stored text that is no date is shown as it is, so the user can still see it.
        return date.isValid() ? shortdate::text(date) : stored.toString();
    }
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        // A number field holding a value of another type falls through to that value's own text.
        if (stored.typeId() == QMetaType::LongLong) {
            return QString::number(stored.toLongLong());
        }
        break;
    case FieldKind::Text:
        break;
    }
    return stored.toString();
}

qint32 toInteger(const FieldSpec& field, const QVariant& stored) {
    // Tested before the kind, so an empty date field gives 0 and only a filled one throws.
    if (isEmpty(stored)) {
        return 0;
    }
    if (field.kind == FieldKind::DateTime) {
        throw ConversionError(QStringLiteral("Поле «%1» содержит дату, а не число.").arg(field.name));
    }
    if (stored.typeId() == QMetaType::LongLong) {
        return inInt32Range(stored.toLongLong());
    }
    bool ok = false;
    const qint64 number = stored.toString().toLongLong(&ok);
    if (!ok) {
        throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(stored.toString()));
    }
    return inInt32Range(number);
}

QVariant fromText(const FieldSpec& field, const QString& text) {
    switch (field.kind) {
    case FieldKind::AutoNumber:
        throw DatabaseError(
            QStringLiteral("Поле «%1» нельзя изменить: его номер даёт база данных.").arg(field.name));
    case FieldKind::Integer: {
        if (text.isEmpty()) {
            return {};
        }
        bool ok = false;
        // toInt limits input to 32 bits, so 3000000000 is refused here. The result is widened
        // because displayText and toInteger look for a LongLong.
        const qint32 number = text.toInt(&ok);
        if (!ok) {
            throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(text));
        }
        return QVariant(qint64(number));
    }
    case FieldKind::DateTime: {
        if (text.isEmpty()) {
            return {};
        }
        const QDate date = shortdate::fromText(text);
        if (!date.isValid()) {
            throw ConversionError(QStringLiteral("«%1» не является датой.").arg(text));
        }
        return QVariant(date.toString(isoDateFormat));
    }
    case FieldKind::Text:
        break;
    }
    return QVariant(text);
}

QVariant lookupValue(FieldKind kind, const QString& text) {
    if (text.isEmpty()) {
        // A valid but empty string, unlike the invalid QVariant below: equals takes it as a search
        // for empty fields.
        return QVariant(QString());
    }
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer: {
        bool ok = false;
        // Parsed as 64 bits, wider than fromText, so 3000000000 is a legitimate search value that
        // simply may match nothing.
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case FieldKind::DateTime: {
        const QDate date = shortdate::fromText(text);
        return date.isValid() ? QVariant(date.toString(isoDateFormat)) : QVariant();
    }
    case FieldKind::Text:
        break;
    }
    return QVariant(text);
}

// The looked-up value must be a valid one from lookupValue for the same kind; an invalid one would
// read as 0 and match a stored 0.
bool equals(FieldKind kind, const QVariant& stored, const QVariant& looked) {
    if (looked.typeId() == QMetaType::QString && looked.toString().isEmpty()) {
        return isEmpty(stored) || stored.toString().isEmpty();
    }
    // Without this test a null number would convert to 0 and match a search for 0.
    if (isEmpty(stored)) {
        return false;
    }
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return stored.toLongLong() == looked.toLongLong();
    case FieldKind::DateTime:
        // Compared as dates, so a time after the stored date makes no difference.
        return storedDate(stored) == QDate::fromString(looked.toString(), isoDateFormat);
    case FieldKind::Text:
        break;
    }
    return stored.toString() == looked.toString();
}

} // namespace FieldValue
