/*
 * Points HOME and XDG_DATA_HOME into a temporary directory and puts the saved values back at the
 * end.
 */
#include "TemporaryHome.h"

#include <QFile>

namespace {
void restore(const char* name, const QByteArray& value) {
    // Null means the variable was unset; one set to nothing reads as empty, not null.
    if (value.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}
} // namespace

TemporaryHome::TemporaryHome() {
    qputenv("HOME", QFile::encodeName(directory.path()));
    setDataHome(directory.filePath(QStringLiteral("data")));
}

TemporaryHome::~TemporaryHome() {
    restore("HOME", savedHome);
    restore("XDG_DATA_HOME", savedDataHome);
}

void TemporaryHome::setDataHome(const QString& dataHome) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
}
