#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The short date of result files and of the tables' date fields: the Russian short format
// dd.MM.yyyy, whatever the machine's locale, so that a writer and a reader on different machines
// agree. Named once here, below both the file layer and the data layer.
namespace shortdate {
inline QLocale locale() {
    return QLocale(QLocale::Russian, QLocale::Russia);
}
inline QString text(QDate date) {
    return locale().toString(date, QLocale::ShortFormat);
}
// The date the text holds in that format; an invalid date when it holds none.
inline QDate fromText(const QString& text) {
    return locale().toDate(text, QLocale::ShortFormat);
}
} // namespace shortdate
