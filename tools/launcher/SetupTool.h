#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

// The installed larventa-setup, run with a progress box over the window that asked for it.
class SetupTool {
public:
    struct Result {
        bool succeeded = false;
        QString output;  // what the tool printed, for the notes of an import
        QString message; // why it failed, in Russian
    };

    SetupTool(QString programPath, QWidget* owner);

    // A demo course with the teacher's account; the password goes through standard input only.
    Result createDemoCourse(const QString& directory, const QString& login, const QString& password);
    // A new working directory from an old one that holds an Access database.
    Result importCourse(const QString& oldDirectory, const QString& newDirectory);

private:
    Result run(const QString& progressText, const QStringList& arguments, const QByteArray& input);

    QString program;
    QWidget* owner;
};
