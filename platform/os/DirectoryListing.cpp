#include "platform/os/DirectoryListing.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace os {

namespace {
// One code unit at a time and by the simple mapping, as NTFS's upper-case table does: a full
// case mapping (QString::toUpper) would turn "ß" into "SS" and change the order.
QString upperCaseByUnit(const QString& name) {
    QString upper = name;
    for (QChar& unit : upper) {
        unit = unit.toUpper();
    }
    return upper;
}

bool keyLess(const std::pair<QString, QString>& left, const std::pair<QString, QString>& right) {
    // QString's operator< compares by UTF-16 code unit.
    if (left.first != right.first) {
        return left.first < right.first;
    }
    return left.second < right.second;
}
} // namespace

bool precedesInDirectory(const QString& left, const QString& right) {
    return keyLess({upperCaseByUnit(left), left}, {upperCaseByUnit(right), right});
}

std::vector<ListedFile> listFilesWithStamps(const QString& directory, const QString& extension) {
    const QByteArray path = QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory);
    DIR* folder = opendir(path.constData());
    if (!folder) {
        return {};
    }
    std::vector<std::pair<QString, ListedFile>> keyed;
    while (const dirent* entry = readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(extension, Qt::CaseInsensitive)) {
            continue;
        }
        // Following a link, as a read would: only what reads as a plain file is listed, not
        // directories, pipes, sockets, devices or links to nothing, which a read would block on or fail.
        struct stat status {};
        if (fstatat(dirfd(folder), entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        keyed.emplace_back(upperCaseByUnit(name),
                           ListedFile{name, qint64(status.st_size),
                                      qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
    }
    closedir(folder);
    std::sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
        if (left.first != right.first) {
            return left.first < right.first;
        }
        return left.second.name < right.second.name;
    });
    std::vector<ListedFile> ordered;
    ordered.reserve(keyed.size());
    for (auto& [key, file] : keyed) {
        ordered.push_back(std::move(file));
    }
    return ordered;
}

QStringList listFiles(const QString& directory, const QString& extension) {
    QStringList names;
    for (ListedFile& file : listFilesWithStamps(directory, extension)) {
        names << std::move(file.name);
    }
    return names;
}

} // namespace os
