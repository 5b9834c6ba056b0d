#include "ApartProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeAll(int descriptor, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

} // namespace

ApartResult runApart(const std::function<QByteArray()>& work, qint64 memoryBytes, int processorSeconds) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        const rlimit memory{rlim_t(memoryBytes), rlim_t(memoryBytes)};
        const rlimit processor{rlim_t(processorSeconds), rlim_t(processorSeconds)};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &processor);
        // What the library says of a damaged file is no message for the user; the answer comes back
        // through the channel.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
            ::dup2(quiet, STDERR_FILENO);
        }
        const QByteArray made = work();
        // The length first, so that a child that dies half-way is told apart from one that finished.
        const qint64 length = made.size();
        const bool sent =
            writeAll(channel[1], QByteArray(reinterpret_cast<const char*>(&length), sizeof length)) &&
            writeAll(channel[1], made);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray received;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(channel[0], block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        received.append(block, got);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ApartResult result;
    qint64 length = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && received.size() >= qsizetype(sizeof length)) {
        std::memcpy(&length, received.constData(), sizeof length);
        if (length == received.size() - qsizetype(sizeof length)) {
            result.finished = true;
            result.bytes = received.mid(sizeof length);
        }
    }
    return result;
}
