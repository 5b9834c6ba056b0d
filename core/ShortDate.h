#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

// The short date of result files and of the tables' date fields: the Russian short format
// dd.MM.yyyy, whatever the machine's locale, so that a writer and a reader on different machines
// agree. Named once here, below both the file layer and the data layer.
namespace shortdate {
// The format in Qt's date letters.
inline const QString pattern = QStringLiteral("dd.MM.yyyy");
// The same format in a spreadsheet's number-format letters, where the month is written lower case as
// well (mm after dd is the month there).
inline QByteArray spreadsheetPattern() {
    return pattern.toLower().toLatin1();
}

inline QLocale locale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
inline QString text(QDate date) {
    return locale().toString(date, QLocale::ShortFormat);
}

namespace detail {
inline int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < u'0' || unit > u'9') {
            return -1;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

// A date written exactly as DD.MM.YYYY in ASCII digits, read without the locale's parser: a results
// folder holds thousands of them. Invalid when the text has any other shape, or when the locale's
// format is not that one.
inline QDate plainDigits(const QString& text) {
    static const bool localeWritesPlainDigits = locale().dateFormat(QLocale::ShortFormat) == pattern;
    if (!localeWritesPlainDigits || text.size() != 10 || text[2] != QLatin1Char('.') ||
        text[5] != QLatin1Char('.')) {
        return {};
    }
    const int day = digitsAt(text, 0, 2);
    const int month = digitsAt(text, 3, 2);
    const int year = digitsAt(text, 6, 4);
    if (day < 0 || month < 0 || year < 0) {
        return {};
    }
    return QDate(year, month, day);
}
} // namespace detail

// The date the text holds in that format; an invalid date when it holds none.
inline QDate fromText(const QString& text) {
    const QDate plain = detail::plainDigits(text);
    return plain.isValid() ? plain : locale().toDate(text, QLocale::ShortFormat);
}
} // namespace shortdate
