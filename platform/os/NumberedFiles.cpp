#include "platform/os/NumberedFiles.h"

#include "platform/os/FileError.h"
#include "platform/os/FileMoves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace os {

namespace {
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Something stands at the path, a dangling link included.
bool occupied(const QString& path) {
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// One rename inside a directory. Unlike QFile::rename it never copies when the rename is refused, and it
// never replaces what stands at the new name. Returns the reason of a failure, or an empty text.
QString renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // Only a file system that cannot refuse to replace falls through to the check below.
    if (errno != EINVAL && errno != ENOSYS) {
        return qt_error_string(errno);
    }
#endif
    if (occupied(to)) {
        return qt_error_string(EEXIST);
    }
    if (std::rename(source.constData(), target.constData()) != 0) {
        return qt_error_string(errno);
    }
    return {};
}

QString freeName(const QDir& folder, int number, const QString& mark, const QString& suffix) {
    for (int attempt = 1;; ++attempt) {
        const QString name = QString::number(number) + QLatin1Char('.') + mark +
                             (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) + suffix;
        if (!occupied(folder.filePath(name))) {
            return name;
        }
    }
}

// Puts the moved files back, the last moved first. Each undo frees the name the one before it needs, so
// the first undo that fails stops the others; the text then says where each file that stayed moved lies.
QString undo(FileMoves& moves) {
    while (!moves.empty()) {
        const FileMove& last = moves.back();
        const QString reason = renameWithoutReplacing(last.to, last.from);
        if (!reason.isEmpty()) {
            QStringList astray;
            for (const FileMove& move : moves) {
                astray << QStringLiteral("«%1» лежит под именем «%2»")
                              .arg(QFileInfo(move.from).fileName(), QFileInfo(move.to).fileName());
            }
            return QStringLiteral(" Вернуть файлы на прежние места не удалось (%1): %2.")
                .arg(reason, astray.join(QStringLiteral("; ")));
        }
        moves.pop_back();
    }
    return QStringLiteral(" Все файлы на прежних местах.");
}
} // namespace

QString numberedFileName(int number, const QString& suffix) {
    return QString::number(number) + suffix;
}

FileMoves removeNumberedFile(const QString& directory, const QString& suffix, int position, int count,
                             const std::function<void()>& commit) {
    const QDir folder(directory);
    const auto path = [&](int number) { return folder.filePath(numberedFileName(number, suffix)); };
    FileMoves moves;
    const auto move = [&](const QString& from, const QString& to) {
        if (const QString reason = renameWithoutReplacing(from, to); !reason.isEmpty()) {
            throw FileError(QStringLiteral("Не удаётся переименовать «%1» в «%2»: %3.")
                                .arg(shown(from), QFileInfo(to).fileName(), reason) +
                            undo(moves));
        }
        moves.push_back({from, to});
    };

    QString removed;
    if (occupied(path(position))) {
        removed = folder.filePath(freeName(folder, position, QStringLiteral("removed"), suffix));
        move(path(position), removed);
    }
    for (int number = position + 1; number < count; ++number) {
        if (occupied(path(number))) {
            move(path(number), path(number - 1));
        }
    }
    // The renames can be undone and the commit cannot, so it comes last.
    try {
        commit();
    } catch (const std::exception& error) {
        if (const QString restored = undo(moves); !moves.empty()) {
            throw FileError(QString::fromUtf8(error.what()) + restored);
        }
        throw;
    }
    // The removal needs the same right on the directory as the renames that just succeeded; should it fail
    // all the same, the file stays under its other name, which no entry uses.
    if (!removed.isEmpty()) {
        QFile::remove(removed);
    }
    // Whoever holds an entry's file open follows it, a file not written yet included: the removed
    // entry's first, so that nobody holds its name when the next file takes it.
    FileMoves followed{{path(position), QString()}};
    for (int number = position + 1; number < count; ++number) {
        followed.push_back({path(number), path(number - 1)});
    }
    return followed;
}

FileMoves keepNumberedFileAside(const QString& directory, const QString& suffix, int number) {
    const QDir folder(directory);
    const QString current = folder.filePath(numberedFileName(number, suffix));
    if (!occupied(current)) {
        return {};
    }
    const QString kept = freeName(folder, number, QStringLiteral("old"), suffix);
    if (const QString reason = renameWithoutReplacing(current, folder.filePath(kept)); !reason.isEmpty()) {
        throw FileError(QStringLiteral("Не удаётся освободить имя «%1»: %2.").arg(shown(current), reason));
    }
    return {{current, folder.filePath(kept)}};
}

} // namespace os
