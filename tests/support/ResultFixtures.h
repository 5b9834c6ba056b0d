#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A result file of tests/fixtures/results, written by hand as the older program writes them. A missing
// one reads as bytes no result file holds, so that it never compares equal to a missing result.
inline QByteArray resultFixture(const char* name) {
    QFile file(QStringLiteral(LARVENTA_FIXTURES "/results/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}
