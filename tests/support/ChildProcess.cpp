/*
 * Forks, runs the check in the child and brings its report back through a pipe; an exception there
 * becomes a report too.
 */
#include "tests/support/ChildProcess.h"

#include <QByteArray>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

QString inChildProcess(const std::function<QString()>& check) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray report;
        try {
            // Caught here so that it cannot unwind into the child's copy of the test runner.
            report = check().toUtf8();
        } catch (const std::exception& error) {
            report = QByteArray("escaped: ") + error.what();
        }
        if (::write(channel[1], report.constData(), size_t(report.size())) < 0) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    char block[4096];
    // Reads to the end before waiting: a child with a report larger than the pipe holds would
    // otherwise block for ever.
    for (ssize_t got; (got = ::read(channel[0], block, sizeof block)) > 0;) {
        report.append(block, got);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return QStringLiteral("the child ended with status %1").arg(status);
    }
    return QString::fromUtf8(report);
}
