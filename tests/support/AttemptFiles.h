#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A scored attempt's result file as the testing window leaves it, for tests that read attempts back.
struct AttemptFixture {
    QString surname;
    QString firstName;
    QString group;
    int points = 0;
    QDate date;
    QStringList answers; // the first answer lines; the rest of the 40 stay empty
};

// The file's 47 lines: the answers, group, surname, first name, points, percentage, grade and date.
QStringList attemptFileLines(const AttemptFixture& attempt);
// Writes usersfile/<surname> <first name>.dat under the folder; returns the file's name.
QString writeAttemptFile(const QString& usersfile, const AttemptFixture& attempt);
