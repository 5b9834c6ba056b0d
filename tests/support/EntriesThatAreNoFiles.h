#pragma once

#include <QString>
#include <QStringList>

// What anyone who can write into usersfile may put there under a result file's name besides a file:
// a folder, a named pipe, symbolic links to a folder and to nothing, and a file whose name is not
// UTF-8 (a Windows-1251 name copied from a Windows machine). Made in the folder, with what a listing
// of "*.dat" says of each, and a watch on the pipe that tells whether anyone opened it.
class EntriesThatAreNoFiles {
public:
    explicit EntriesThatAreNoFiles(const QString& folder);
    ~EntriesThatAreNoFiles();
    EntriesThatAreNoFiles(const EntriesThatAreNoFiles&) = delete;
    EntriesThatAreNoFiles& operator=(const EntriesThatAreNoFiles&) = delete;

    // Each entry as the refused-files lists name it, «name»: reason, in directory order.
    QStringList named() const;
    // The entries' names as the listing shows them, in directory order.
    QStringList names() const;
    // Whether the pipe was opened since the entries were made: a reader of a pipe blocks, or takes
    // what a writer meant for another.
    bool pipeOpened() const;

private:
    QStringList shownNames;
    QStringList reasons;
    int watch = -1;
};
