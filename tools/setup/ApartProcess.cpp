#include "tools/setup/ApartProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LARVENTA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARVENTA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef LARVENTA_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What travels from the child: frames of one kind byte, a length and that many bytes. Progress lines
// come as they are made; the work's bytes come last, once.
constexpr char progressFrame = 'p';
constexpr char resultFrame = 'r';
constexpr qsizetype frameHead = 1 + sizeof(qint64);

bool writeAll(int descriptor, const char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(descriptor, data + done, size_t(size - done));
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

bool sendFrame(int descriptor, char kind, const QByteArray& payload) {
    char head[frameHead];
    head[0] = kind;
    const qint64 length = payload.size();
    std::memcpy(head + 1, &length, sizeof length);
    return writeAll(descriptor, head, frameHead) && writeAll(descriptor, payload.constData(), payload.size());
}

#ifdef LARVENTA_ADDRESS_SANITIZER
// The address sanitizer reserves terabytes of address space for itself, so under it the ceiling is
// counted on the heap its allocator has mapped (red zones and freed blocks it holds back included).
size_t allocationCeiling = 0;

void stopPastCeiling(const volatile void*, size_t) {
    if (__sanitizer_get_heap_size() > allocationCeiling) {
        ::_exit(2);
    }
}

void noteFree(const volatile void*) {}
#endif

void boundChild(ApartLimits limits) {
    const rlimit processor{rlim_t(limits.processorSeconds), rlim_t(limits.processorSeconds)};
    ::setrlimit(RLIMIT_CPU, &processor);
#ifdef LARVENTA_ADDRESS_SANITIZER
    allocationCeiling = size_t(limits.memoryBytes);
    __sanitizer_install_malloc_and_free_hooks(stopPastCeiling, noteFree);
    // A fault in the library is this child's end, not a finding of the process that started it.
    __sanitizer_set_death_callback(nullptr);
#else
    const rlimit memory{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
}

// Takes the complete frames off the front of the buffer; returns false for a malformed one.
bool takeFrames(QByteArray& buffer, const ApartProgress& progress, ApartResult& result) {
    while (buffer.size() >= frameHead) {
        qint64 length = 0;
        std::memcpy(&length, buffer.constData() + 1, sizeof length);
        if (length < 0 || (buffer[0] != progressFrame && buffer[0] != resultFrame) || result.finished) {
            return false;
        }
        if (buffer.size() - frameHead < length) {
            return true;
        }
        const QByteArray payload = buffer.mid(frameHead, qsizetype(length));
        if (buffer[0] == resultFrame) {
            result.finished = true;
            result.bytes = payload;
        } else if (progress) {
            progress(QString::fromUtf8(payload));
        }
        buffer.remove(0, frameHead + qsizetype(length));
    }
    return true;
}

} // namespace

ApartResult runApart(const std::function<QByteArray(const ApartProgress&)>& work, ApartLimits limits,
                     const ApartProgress& progress) {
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
        boundChild(limits);
        // What the library says of a damaged file is no message for the user; the answer comes back
        // through the channel.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
            ::dup2(quiet, STDERR_FILENO);
        }
        const int sending = channel[1];
        bool sent = false;
        try {
            const QByteArray made =
                work([sending](const QString& line) { sendFrame(sending, progressFrame, line.toUtf8()); });
            sent = sendFrame(sending, resultFrame, made);
        } catch (...) {
            // Out of memory under the ceiling, most likely: the child ends without an answer.
        }
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    ApartResult result;
    QByteArray buffer;
    bool wellFormed = true;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(channel[0], block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        buffer.append(block, got);
        wellFormed = wellFormed && takeFrames(buffer, progress, result);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!wellFormed || !buffer.isEmpty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return result;
}
