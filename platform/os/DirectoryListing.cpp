#include "platform/os/DirectoryListing.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace os {

namespace {
// One code unit at a time and by the simple mapping, as NTFS's upper-case table does: a full
// case mapping (QString::toUpper) would turn "ß" into "SS" and change the order.
char16_t upperUnit(char16_t unit) {
    // Latin and Cyrillic letters, which names are made of, without a look in the case tables.
    if (unit < 0x80) {
        return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
    }
    if (unit >= u'а' && unit <= u'я') {
        return char16_t(unit - (u'а' - u'А'));
    }
    if (unit >= u'ѐ' && unit <= u'џ') {
        return char16_t(unit - (u'ѐ' - u'Ѐ'));
    }
    return QChar(unit).toUpper().unicode();
}

QString upperCaseByUnit(const QString& name) {
    QString upper(name.size(), Qt::Uninitialized);
    std::transform(name.utf16(), name.utf16() + name.size(), reinterpret_cast<char16_t*>(upper.data()),
                   upperUnit);
    return upper;
}

bool keyLess(const std::pair<QString, QString>& left, const std::pair<QString, QString>& right) {
    // QString's operator< compares by UTF-16 code unit.
    if (left.first != right.first) {
        return left.first < right.first;
    }
    return left.second < right.second;
}

// The files in the order above. The upper-cased names go into one buffer, and each name's first four
// units into a number that decides most comparisons alone: a directory of thousands of files is
// listed at every opening of the results window.
std::vector<ListedFile> inDirectoryOrder(std::vector<ListedFile> files) {
    struct SortKey {
        quint64 head;
        qsizetype offset;
        qsizetype length;
        size_t file;
    };
    qsizetype total = 0;
    for (const ListedFile& file : files) {
        total += file.name.size();
    }
    std::u16string upper(size_t(total), u'\0');
    std::vector<SortKey> keys;
    keys.reserve(files.size());
    qsizetype offset = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString& name = files[i].name;
        quint64 head = 0;
        for (qsizetype unit = 0; unit < name.size(); ++unit) {
            const char16_t upperCase = upperUnit(name.utf16()[unit]);
            upper[size_t(offset + unit)] = upperCase;
            if (unit < 4) {
                head |= quint64(upperCase) << (48 - 16 * unit);
            }
        }
        // No name holds U+0000, so the zeros after a short name sort it before its longer relatives.
        keys.push_back(SortKey{head, offset, name.size(), i});
        offset += name.size();
    }
    const auto keyText = [&upper](const SortKey& key) {
        return QStringView(upper.data() + key.offset, key.length);
    };
    std::sort(keys.begin(), keys.end(), [&](const SortKey& left, const SortKey& right) {
        if (left.head != right.head) {
            return left.head < right.head;
        }
        if (const int byKey = keyText(left).compare(keyText(right)); byKey != 0) {
            return byKey < 0;
        }
        return files[left.file].name < files[right.file].name;
    });
    std::vector<ListedFile> ordered;
    ordered.reserve(files.size());
    for (const SortKey& key : keys) {
        ordered.push_back(std::move(files[key.file]));
    }
    return ordered;
}

// What a listing needs of one directory entry: a plain file's size and time, or what else it is.
struct Stamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool plainFile = false;
    mode_t mode = 0;
    int error = 0; // why the entry could not be looked at
};

void stampRange(int folder, const std::vector<const char*>& names, std::vector<Stamp>& stamps, size_t from,
                size_t to) {
    for (size_t i = from; i < to; ++i) {
        // Following a link, as a read would: only what reads as a plain file is listed, not
        // directories, pipes, sockets, devices or links to nothing, which a read would block on or fail.
        struct stat status {};
        if (fstatat(folder, names[i], &status, 0) != 0) {
            stamps[i].error = errno;
        } else if (S_ISREG(status.st_mode)) {
            stamps[i] = Stamp{qint64(status.st_size),
                              qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, true,
                              status.st_mode, 0};
        } else {
            stamps[i].mode = status.st_mode;
        }
    }
}

// The size and time of each named entry of the open directory. Each entry costs a system call, on a
// shared folder a question to the server, and the results window asks for thousands at every
// opening: a long directory is shared among a few threads.
std::vector<Stamp> stampsOf(int folder, const std::vector<const char*>& names) {
    constexpr size_t namesPerThread = 1024;
    constexpr unsigned mostThreads = 4;
    std::vector<Stamp> stamps(names.size());
    const size_t threads = std::clamp<size_t>(
        names.size() / namesPerThread, 1, std::clamp(std::thread::hardware_concurrency(), 1U, mostThreads));
    const size_t share = (names.size() + threads - 1) / threads;
    const size_t own = std::min(share, names.size());
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    size_t handedOut = own;
    try {
        for (; handedOut < names.size(); handedOut += share) {
            helpers.emplace_back(stampRange, folder, std::cref(names), std::ref(stamps), handedOut,
                                 std::min(names.size(), handedOut + share));
        }
    } catch (const std::system_error&) {
        // No more threads to be had: this one does the rest too.
    }
    stampRange(folder, names, stamps, 0, own);
    stampRange(folder, names, stamps, handedOut, names.size());
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return stamps;
}

// The length of the well-formed UTF-8 sequence that starts at the bytes, 0 when none does there.
int utf8SequenceLength(const unsigned char* bytes) {
    const auto within = [](unsigned char byte, unsigned char low, unsigned char high) {
        return byte >= low && byte <= high;
    };
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return 1;
    }
    // Each lead byte with the range its second byte must lie in (no overlong form, no surrogate,
    // nothing above U+10FFFF); the bytes after the second are 80..BF.
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        int length;
    };
    static constexpr Form forms[] = {
        {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
        {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
        {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    for (const Form& form : forms) {
        if (!within(lead, form.leadLow, form.leadHigh)) {
            continue;
        }
        if (!within(bytes[1], form.secondLow, form.secondHigh)) {
            return 0;
        }
        for (int next = 2; next < form.length; ++next) {
            if (!within(bytes[next], 0x80, 0xBF)) {
                return 0;
            }
        }
        return form.length;
    }
    return 0;
}

// A name that is not UTF-8 as the user can tell it: its UTF-8 parts as they are, every other byte as
// \xHH.
QString shownName(const char* name) {
    QString shown;
    for (const auto* at = reinterpret_cast<const unsigned char*>(name); *at;) {
        if (const int length = utf8SequenceLength(at); length > 0) {
            shown += QString::fromUtf8(reinterpret_cast<const char*>(at), length);
            at += length;
        } else {
            shown += QStringLiteral("\\x") + QString::number(*at, 16).toUpper();
            ++at;
        }
    }
    return shown;
}

// Why an entry that is no plain file is not listed; nothing when it is gone since it was read from the
// directory, and so was never there to be listed.
std::optional<QString> whyNotListed(int folder, const char* name, const Stamp& stamp) {
    struct stat own {};
    const bool link = fstatat(folder, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
    if (link) {
        return QStringLiteral("это символическая ссылка не на файл, а программа не читает через ссылки; "
                              "удалите ссылку");
    }
    switch (stamp.error) {
    case 0:
        break;
    case ENOENT:
        return std::nullopt;
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа, чтобы узнать, что это");
    default:
        return QStringLiteral("не удаётся узнать, что это (ошибка системы %1)").arg(stamp.error);
    }
    if (S_ISDIR(stamp.mode)) {
        return QStringLiteral("это папка, а не файл");
    }
    if (S_ISFIFO(stamp.mode)) {
        return QStringLiteral("это именованный канал, а не файл");
    }
    if (S_ISSOCK(stamp.mode)) {
        return QStringLiteral("это сокет, а не файл");
    }
    return QStringLiteral("это устройство, а не файл");
}

void sortUnlisted(std::vector<UnlistedEntry>& unlisted) {
    std::stable_sort(unlisted.begin(), unlisted.end(),
                     [](const UnlistedEntry& left, const UnlistedEntry& right) {
                         return precedesInDirectory(left.name, right.name);
                     });
}
} // namespace

bool precedesInDirectory(const QString& left, const QString& right) {
    return keyLess({upperCaseByUnit(left), left}, {upperCaseByUnit(right), right});
}

std::vector<ListedFile> listFilesWithStamps(const QString& directory, const QString& extension,
                                            std::vector<UnlistedEntry>* unlisted) {
    if (unlisted) {
        unlisted->clear();
    }
    const QByteArray path = QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory);
    DIR* folder = opendir(path.constData());
    if (!folder) {
        return {};
    }
    // One decoder for every name, as QFile::decodeName would decode each.
    QStringDecoder decodeName(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    std::vector<QString> names;
    std::string encodedNames;
    std::vector<size_t> encodedAt;
    while (const dirent* entry = readdir(folder)) {
        QString name = decodeName(entry->d_name);
        if (!name.endsWith(extension, Qt::CaseInsensitive)) {
            continue;
        }
        // A name that is not UTF-8 decodes to another name, which opens nothing.
        if (name.contains(QChar::ReplacementCharacter) && QFile::encodeName(name) != entry->d_name) {
            if (unlisted) {
                unlisted->push_back({shownName(entry->d_name),
                                     QStringLiteral("имя файла не в кодировке UTF-8, и по нему файл не "
                                                    "открыть; переименуйте файл")});
            }
            continue;
        }
        names.push_back(std::move(name));
        encodedAt.push_back(encodedNames.size());
        encodedNames.append(entry->d_name).push_back('\0');
    }
    std::vector<const char*> encoded;
    encoded.reserve(encodedAt.size());
    for (const size_t at : encodedAt) {
        encoded.push_back(encodedNames.data() + at);
    }
    const std::vector<Stamp> stamps = stampsOf(dirfd(folder), encoded);
    std::vector<ListedFile> files;
    files.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (stamps[i].plainFile) {
            files.push_back(ListedFile{std::move(names[i]), stamps[i].size, stamps[i].modifiedNs});
        } else if (unlisted) {
            if (std::optional<QString> reason = whyNotListed(dirfd(folder), encoded[i], stamps[i])) {
                unlisted->push_back({std::move(names[i]), std::move(*reason)});
            }
        }
    }
    closedir(folder);
    if (unlisted) {
        sortUnlisted(*unlisted);
    }
    return inDirectoryOrder(std::move(files));
}

QStringList listFiles(const QString& directory, const QString& extension,
                      std::vector<UnlistedEntry>* unlisted) {
    QStringList names;
    for (ListedFile& file : listFilesWithStamps(directory, extension, unlisted)) {
        names << std::move(file.name);
    }
    return names;
}

} // namespace os
