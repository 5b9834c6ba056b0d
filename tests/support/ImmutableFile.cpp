/*
 * Sets the immutable flag through an open descriptor and clears it through the same one. The
 * descriptor follows the file itself, not its path, so a rename in between does not matter.
 */
#include "ImmutableFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

ImmutableFile::ImmutableFile(const QString& path) {
#ifdef Q_OS_LINUX
    descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The error text is taken at once, before another call can change errno.
    if (descriptor < 0 || ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    flags |= FS_IMMUTABLE_FL;
    if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) != 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    set = true;
#else
    Q_UNUSED(path);
    reason = QStringLiteral("no immutable flag on this system");
#endif
}

ImmutableFile::~ImmutableFile() {
#ifdef Q_OS_LINUX
    if (set) {
        int flags = 0;
        // The flags are read again so that only the immutable bit is cleared.
        if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        }
    }
#endif
    // The descriptor can be open even when setting the flag failed.
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}
