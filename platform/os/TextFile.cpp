#include "platform/os/TextFile.h"

#include "core/CodePage.h"
#include "platform/os/PlainFile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>

namespace os {

namespace {
// Windows-1251 gives every byte one UTF-16 unit. The table is made once by Qt's own converter, so a
// file decodes exactly as the converter decodes it, without opening a converter for each of the
// thousands of result files a folder holds.
const std::array<char16_t, 256>& windows1251Units() {
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> table{};
        QStringDecoder decoder(codepage::windows1251, QStringDecoder::Flag::Stateless);
        for (int byte = 0; byte < 256; ++byte) {
            const QString unit = decoder.decode(QByteArray(1, char(byte)));
            table[size_t(byte)] =
                unit.size() == 1 ? unit[0].unicode() : char16_t(QChar::ReplacementCharacter);
        }
        return table;
    }();
    return units;
}

QString decoded(const char* bytes, qsizetype size) {
    const std::array<char16_t, 256>& units = windows1251Units();
    QString text(size, Qt::Uninitialized);
    char16_t* unit = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < size; ++i) {
        unit[i] = units[uchar(bytes[i])];
    }
    return text;
}
} // namespace

QByteArray encodeLines(const QStringList& lines) {
    QStringEncoder encoder(codepage::windows1251);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList decodeLines(const QByteArray& bytes) {
    // A line ends at LF, or at CR LF; a CR alone stays in the line. A last line break ends the last
    // line; it does not start another one.
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    QStringList lines;
    lines.reserve(qsizetype(std::count(data, data + size, '\n')) + 1);
    qsizetype start = 0;
    while (start < size) {
        const auto* feed = static_cast<const char*>(std::memchr(data + start, '\n', size_t(size - start)));
        if (!feed) {
            lines.append(decoded(data + start, size - start));
            break;
        }
        const qsizetype end = feed - data;
        lines.append(decoded(data + start, (end > start && data[end - 1] == '\r' ? end - 1 : end) - start));
        start = end + 1;
    }
    return lines;
}

std::optional<UndefinedByte> firstUndefinedByte(const QByteArray& bytes) {
    const char* const data = bytes.constData();
    const auto* found =
        static_cast<const char*>(std::memchr(data, codepage::windows1251Undefined, size_t(bytes.size())));
    if (!found) {
        return std::nullopt;
    }
    return UndefinedByte{qsizetype(std::count(data, found, '\n')) + 1, codepage::windows1251Undefined};
}

void writeLines(const QString& path, const QStringList& lines) {
    writePlainFile(path, encodeLines(lines));
}

} // namespace os
