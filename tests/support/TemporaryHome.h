#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The user's home in a temporary directory while this lives, with the data home (where the desktop's
// trash is) at data/ inside it, so that nothing a test deletes reaches the real trash. HOME and
// XDG_DATA_HOME are put back as they were.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return directory.path(); }
    QString filePath(const QString& relative) const { return directory.filePath(relative); }
    // Moves the data home elsewhere, for a trash that cannot be made.
    void setDataHome(const QString& dataHome);

private:
    QByteArray savedHome = qgetenv("HOME");
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir directory;
};
