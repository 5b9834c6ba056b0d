/*
 * Reads and writes whole files, accepts only regular files at the path itself, and turns system
 * errors into FileError texts for the user. Reading opens the file first, then checks kind and
 * size on the open descriptor before taking bytes up to a limit. Writing checks the target, fills
 * a temporary file in the same directory and renames it over the target, so a failure before the
 * rename leaves the old content as it was.
 */
#include "platform/os/PlainFile.h"

#include "platform/os/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Takes the error number as an argument, so callers must pick up errno before another system call
// can change it. Numbers without a text of their own keep their value and the system's wording.
QString reason(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EFBIG:
        return QStringLiteral("файл превысил допустимый размер");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOENT:
        return QStringLiteral("файла нет");
    case ENOTDIR:
        return QStringLiteral("часть пути не является каталогом");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    default:
        return QStringLiteral("ошибка системы %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Meant for kinds that are neither missing nor regular: the default branch describes whatever is
// no link and no directory as a pipe or device.
QString refusal(EntryKind kind) {
    switch (kind) {
    case EntryKind::SymbolicLink:
        return QStringLiteral("на его месте символическая ссылка, а программа не читает и не пишет через "
                              "ссылки; удалите ссылку");
    case EntryKind::Directory:
        return QStringLiteral("на его месте каталог, а не файл");
    default:
        return QStringLiteral("на его месте не обычный файл, а канал или устройство");
    }
}

EntryKind kindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return EntryKind::RegularFile;
    }
    if (S_ISLNK(status.st_mode)) {
        return EntryKind::SymbolicLink;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::Directory;
    }
    return EntryKind::Other;
}

// A descriptor that is closed when it goes, and a file beside the target that is removed unless it
// was renamed into place.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QByteArray& directory) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = directory + "/.larventa-" +
                   QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
            // O_EXCL makes a taken name fail with EEXIST, and only then is another random name
            // tried. On any other error the constructor returns with errno still set for the
            // caller, who must ask isOpen() first.
            descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (descriptor >= 0 || errno != EEXIST) {
                return;
            }
        }
    }
    ~TemporaryBeside() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        if (!renamed) {
            ::unlink(name.constData());
        }
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int fd() const { return descriptor; }
    // Returns false with errno set when the close reports an error of a delayed write.
    bool close() {
        const int result = ::close(descriptor);
        // Forgotten even when the close failed, so that the destructor does not close the same
        // number again, which might by then belong to another file.
        descriptor = -1;
        return result == 0;
    }
    bool renameTo(const QByteArray& target) {
        // After a successful rename the temporary name is gone, and the flag keeps the destructor
        // from unlinking it. After a failed one the destructor still removes the temporary file.
        renamed = ::rename(name.constData(), target.constData()) == 0;
        return renamed;
    }

private:
    QByteArray name;
    int descriptor = -1;
    bool renamed = false;
};

// Returns false with errno set. A write may take only part of the bytes: if 4 of 10 are accepted,
// the pointer moves on by 4 and the loop offers the remaining 6. Empty input succeeds without a
// write.
bool writeAll(int descriptor, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            // A write that takes nothing sets no errno, so one is supplied here; the caller builds
            // its message from it, and retrying could loop forever.
            errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

void syncDirectory(const QByteArray& directory) {
    // The rename is part of the directory: forcing it to the disk keeps the new file after a power
    // failure. A file system that cannot sync a directory still has the file, so a failure here is no
    // failure of the write.
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

EntryKind entryKind(const QString& path) {
    struct stat status {};
    // lstat looks at the entry itself, so a link is reported as a link even when its target is
    // gone. Any failure of the call, not just an absent name, counts as Missing.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return EntryKind::Missing;
    }
    return kindOf(status);
}

void requirePlainFileOrNothing(const QString& path) {
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::Missing && kind != EntryKind::RegularFile) {
        throw FileError(QStringLiteral("Файл «%1» не записан: %2.").arg(shown(path), refusal(kind)));
    }
}

// Returns no value when the file is longer than maxBytes, and throws FileError when it cannot be
// read or is not a regular file. An empty file gives an empty array, so the two outcomes stay
// distinct.
std::optional<QByteArray> readPlainFileWithin(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps a pipe at the name from blocking the open; a regular file ignores it.
    const int descriptor =
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        const int error = errno;
        // With O_NOFOLLOW, opening a symbolic link fails with ELOOP, which gets the text about
        // links instead of a bare system error.
        if (error == ELOOP) {
            throw FileError(QStringLiteral("Файл «%1» не прочитан: %2.")
                                .arg(shown(path), refusal(EntryKind::SymbolicLink)));
        }
        throw FileError(
            QStringLiteral("Не удаётся прочитать файл «%1»: %2.").arg(shown(path), reason(error)));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    // Asking the descriptor rather than the path describes the very file that will be read, even
    // if the name has been given to another one since the open.
    if (::fstat(descriptor, &status) != 0) {
        throw FileError(
            QStringLiteral("Не удаётся прочитать файл «%1»: %2.").arg(shown(path), reason(errno)));
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileError(
            QStringLiteral("Файл «%1» не прочитан: %2.").arg(shown(path), refusal(kindOf(status))));
    }
    if (status.st_size > maxBytes) {
        return std::nullopt;
    }
    // The bytes go straight into the array, one larger than the file: a small file takes one read.
    // A file that grows meanwhile is read on to its end; one that reports no size (as some kernel
    // files do) is read until the end as well.
    const qsizetype expected = qsizetype(status.st_size);
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The cap of maxBytes + 1 leaves room for one byte too many, which is enough to notice
            // an overlong file. Since filled is at most maxBytes here, the array always grows and
            // the next read never asks for zero bytes.
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t got = ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(
                QStringLiteral("Не удаётся прочитать файл «%1»: %2.").arg(shown(path), reason(errno)));
        }
        filled += got;
        // Checked again because the size seen at the start may be outdated or reported as zero.
        if (filled > maxBytes) {
            return std::nullopt;
        }
        // For a 10-byte file the array has 11 bytes; a read that returns 10 ends the loop at once.
        // If 11 arrive, the file has grown, and reading goes on until a read returns 0. A reported
        // size of 0 also waits for that.
        if (got == 0 || (filled == expected && expected > 0)) {
            bytes.truncate(filled);
            return bytes;
        }
    }
}

QByteArray readPlainFile(const QString& path, qint64 maxBytes) {
    std::optional<QByteArray> bytes = readPlainFileWithin(path, maxBytes);
    if (!bytes) {
        throw FileError(
            QStringLiteral("Файл «%1» не прочитан: он длиннее %2 байт.").arg(shown(path)).arg(maxBytes));
    }
    return std::move(*bytes);
}

void writePlainFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (!target.dir().exists()) {
        throw FileError(QStringLiteral("Не удаётся создать файл «%1»: нет каталога «%2».")
                            .arg(shown(path), shown(target.dir().path())));
    }
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [&path](int error) {
        return FileError(
            QStringLiteral("Не удаётся записать файл «%1»: %2.").arg(shown(path), reason(error)));
    };

    struct stat existing {};
    const bool replacing = ::lstat(name.constData(), &existing) == 0;
    // Only ENOENT means that the name is free; any other error leaves the state of the target
    // unknown, so nothing is written.
    if (!replacing && errno != ENOENT) {
        throw failed(errno);
    }
    if (replacing) {
        requirePlainFileOrNothing(path);
        // A rename needs rights on the directory, not on the file it replaces, so without this
        // check a read-only file would be overwritten.
        if (::access(name.constData(), W_OK) != 0) {
            throw FileError(QStringLiteral("Не удаётся записать файл «%1»: файл доступен только для чтения.")
                                .arg(shown(path)));
        }
    }

    // The temporary file shares the target's directory because a rename cannot cross file systems.
    const QByteArray directory = QFile::encodeName(target.absolutePath());
    TemporaryBeside temporary(directory);
    if (!temporary.isOpen()) {
        throw FileError(QStringLiteral("Не удаётся создать файл «%1»: %2.").arg(shown(path), reason(errno)));
    }
    // The rename puts a new file in place of the old one, so the old permissions must be copied: a
    // target with 0640 stays 0640 instead of getting the defaults for new files.
    if (replacing) {
        ::fchmod(temporary.fd(), existing.st_mode & 0777);
    }
    // The order matters: the bytes reach the disk and the close has reported no error before the
    // target's name changes hands. The chain stops at the first failure, so errno belongs to that
    // step, and the exception is built from it before the destructor of temporary closes and
    // unlinks.
    if (!writeAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0 || !temporary.close() ||
        !temporary.renameTo(name)) {
        throw failed(errno);
    }
    syncDirectory(directory);
}

void reportFileSizeLimitAsError() {
    // By default this signal ends the process when a write passes the file size limit. Ignored,
    // the write fails with EFBIG, for which reason() has a text. The setting holds for the whole
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace os
