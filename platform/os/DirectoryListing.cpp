#include "DirectoryListing.h"

#include <QDir>
#include <algorithm>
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

QStringList listFiles(const QString& directory, const QString& extension) {
    QDir folder(directory);
    if (!folder.exists()) {
        return {};
    }
    // Name filters ignore letter case unless told otherwise. System would add pipes, sockets and
    // devices, which a read would block on or fail; a link to one is a "file" to the filter, so the
    // target's own kind decides.
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*") + extension}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() && !QFileInfo(entry.symLinkTarget()).isFile()) {
            continue;
        }
        keyed.emplace_back(upperCaseByUnit(entry.fileName()), entry.fileName());
    }
    std::sort(keyed.begin(), keyed.end(), keyLess);
    QStringList ordered;
    ordered.reserve(qsizetype(keyed.size()));
    for (auto& [key, name] : keyed) {
        ordered << std::move(name);
    }
    return ordered;
}

} // namespace os
