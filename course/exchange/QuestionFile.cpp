/*
 * Turns the raw bytes of a question file into questions, and rows of the bank back into bytes,
 * leaving the formats themselves to the moodle, gift and aiken functions. Reading goes from
 * readQuestionFile, which checks the size, to parseQuestionFile, which settles the format first,
 * then the encoding, and only then hands decoded text to a reader. That order matters because the
 * encodings accepted depend on the format. Refusals leave as Error with the file named in the
 * message. Export runs through encodeQuestions, and its result is what exportReport puts into
 * words.
 */
#include "course/exchange/QuestionFile.h"

#include "core/CodePage.h"
#include "core/Error.h"
#include "course/exchange/Aiken.h"
#include "course/exchange/Gift.h"
#include "course/exchange/MoodleXml.h"
#include "course/exchange/Parallel.h"
#include "platform/os/PlainFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace exchange {

namespace {

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Bytes from 0x80 up pass, since letters in UTF-8 and Windows-1251 are made of them. Without the
// cast to unsigned char, a byte such as 0xD0 would be negative where char is signed, and would
// count as a control character.
bool isBinary(const QByteArray& bytes) {
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
            return true;
        }
    }
    return false;
}

// The text of UTF-8 bytes, or nothing when they are not valid UTF-8. A large file is decoded in
// shares cut after line ends, where no character can be split, on several cores.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    constexpr qsizetype shareBytes = 4 * 1024 * 1024;
    // Share i runs from cuts[i] up to cuts[i + 1], so there is one cut more than shares. A 10 MB
    // file of short lines is cut just after 4 MB and just after 8 MB, which makes three shares;
    // empty input gives the cuts 0 and 0, one empty share.
    std::vector<qsizetype> cuts{0};
    for (qsizetype at = shareBytes; at < bytes.size();) {
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        // With no line end ahead, the rest stays one share however long it is: a cut elsewhere
        // could split a character.
        if (lineEnd < 0) {
            break;
        }
        cuts.push_back(lineEnd + 1);
        at = lineEnd + 1 + shareBytes;
    }
    cuts.push_back(bytes.size());
    std::vector<QString> parts(cuts.size() - 1);
    // Flags are char and not bool because std::vector<bool> packs its flags into shared words, and
    // threads writing neighbouring ones would race.
    std::vector<char> valid(parts.size(), 0);
    forEachShare(parts.size(), 1, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            // Stateless makes a sequence broken off at the end of the share an error instead of a
            // remainder kept for a next call.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            parts[i] = decoder.decode(QByteArrayView(bytes).sliced(cuts[i], cuts[i + 1] - cuts[i]));
            // The decoding is done by the assignment above, since decode() returns a lazy result;
            // asked any earlier, hasError() would know nothing of this share.
            valid[i] = !decoder.hasError();
        }
    });
    if (std::find(valid.begin(), valid.end(), 0) != valid.end()) {
        return std::nullopt;
    }
    if (parts.size() == 1) {
        return parts.front();
    }
    qsizetype length = 0;
    for (const QString& part : parts) {
        length += part.size();
    }
    QString text;
    text.reserve(length);
    for (const QString& part : parts) {
        text += part;
    }
    return text;
}

// A text that is not UTF-8 as a whole but has lines that are, beyond ASCII, is of two encodings that
// no one decoding reads: the first line of each, or nothing when the text is of one encoding.
std::optional<std::pair<qint64, qint64>> mixedEncodingLines(const QByteArray& bytes) {
    // Lines are numbered from 1, so 0 means that no such line has been met yet.
    qint64 utf8Line = 0;
    qint64 otherLine = 0;
    qint64 number = 0;
    for (qsizetype start = 0; start < bytes.size() && (utf8Line == 0 || otherLine == 0);) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        ++number;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        if (!std::all_of(line.begin(), line.end(), [](char byte) { return uchar(byte) < 0x80; })) {
            qint64& first = line.isValidUtf8() ? utf8Line : otherLine;
            if (first == 0) {
                first = number;
            }
        }
        start = end + 1;
    }
    if (utf8Line == 0 || otherLine == 0) {
        return std::nullopt;
    }
    return std::pair{utf8Line, otherLine};
}

} // namespace

// The first test that holds decides. The opening '<' is asked about first because the text inside
// an XML file may itself hold braces or ANSWER lines.
std::optional<Format> detectFormat(const QByteArray& bytes) {
    qsizetype first = bytes.startsWith(utf8Mark) ? 3 : 0;
    while (first < bytes.size() && QChar::isSpace(uchar(bytes[first]))) {
        ++first;
    }
    if (first < bytes.size() && bytes[first] == '<') {
        return Format::Moodle;
    }
    // A line "ANSWER: B" stands in every Aiken question and in no GIFT one (GIFT keeps its answers
    // in braces), so it decides even when an Aiken text holds a brace.
    for (qsizetype at = bytes.indexOf("ANSWER:"); at >= 0; at = bytes.indexOf("ANSWER:", at + 1)) {
        // The word has to open its line, with only spaces or tabs before it; found in the middle
        // of a sentence it is passed over and the search goes on.
        qsizetype lineStart = at;
        while (lineStart > 0 && (bytes[lineStart - 1] == ' ' || bytes[lineStart - 1] == '\t')) {
            --lineStart;
        }
        if (lineStart > 0 && bytes[lineStart - 1] != '\n') {
            continue;
        }
        qsizetype lineEnd = bytes.indexOf('\n', at);
        // Seven is the length of "ANSWER:". Trimming also drops the carriage return of a Windows
        // line end, so "ANSWER: B\r\n" leaves "B"; "ANSWER: AB" and "ANSWER: b" do not count.
        const QByteArray rest = bytes.mid(at + 7, lineEnd < 0 ? -1 : lineEnd - at - 7).trimmed();
        if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
            return Format::Aiken;
        }
    }
    if (bytes.contains('{')) {
        return Format::Gift;
    }
    return std::nullopt;
}

QuestionFile parseQuestionFile(const QByteArray& bytes, const QString& shownName,
                               std::optional<Format> format, ReadProgress* progress) {
    const auto refused = [&shownName](const QString& reason) {
        return Error(QStringLiteral("Файл «%1» не прочитан: %2.").arg(shown(shownName), reason));
    };
    // Asked before isBinary, because ASCII characters in UTF-16 bring zero bytes and the file
    // would be refused as binary, without the advice to save it in UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        throw refused(QStringLiteral("он в кодировке UTF-16; сохраните его в UTF-8"));
    }
    if (isBinary(bytes)) {
        throw refused(QStringLiteral("это не текстовый файл вопросов (в нём двоичные данные)"));
    }
    QuestionFile file;
    // A format given by the caller is taken as it is, and the content is not asked.
    if (format) {
        file.format = *format;
    } else if (const std::optional<Format> found = detectFormat(bytes)) {
        file.format = *found;
    } else {
        throw refused(QStringLiteral("не удалось узнать формат: это не Moodle XML, не GIFT и не Aiken"));
    }
    // Left in place, the mark would make an ASCII first line count as a UTF-8 one in
    // mixedEncodingLines, and would turn into three stray characters when decoded as Windows-1251.
    const QByteArray body = bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes;
    QString text;
    // UTF-8 is tried first because it can be checked. Windows-1251 gives some text for nearly any
    // bytes, so it is the last resort, after mixed files are ruled out.
    if (const std::optional<QString> utf8 = utf8Text(body)) {
        text = *utf8;
    } else if (file.format == Format::Moodle) {
        throw refused(QStringLiteral("файл Moodle XML должен быть в кодировке UTF-8, а этот не в ней"));
    } else if (const auto mixed = mixedEncodingLines(body)) {
        throw refused(QStringLiteral("в нём смешаны кодировки: строка %1 в UTF-8, а строка %2 — нет; "
                                     "сохраните файл целиком в UTF-8")
                          .arg(mixed->first)
                          .arg(mixed->second));
    } else {
        text = QStringDecoder(codepage::windows1251).decode(body);
    }
    // A reader's Error is thrown again with the file's name around its message. ReadCancelled is
    // not an Error, so it passes through to the caller unchanged.
    try {
        switch (file.format) {
        case Format::Moodle:
            file.questions = moodle::read(text, progress);
            break;
        case Format::Gift:
            file.questions = gift::read(text, progress);
            break;
        case Format::Aiken:
            file.questions = aiken::read(text, progress);
            break;
        }
    } catch (const Error& error) {
        throw refused(error.message());
    }
    return file;
}

QuestionFile readQuestionFile(const QString& path, std::optional<Format> format, ReadProgress* progress) {
    const QFileInfo info(path);
    if (os::entryKind(path) == os::EntryKind::RegularFile && info.size() > maxQuestionFileBytes) {
        // Sizes are cut down to whole megabytes: a file of 150.7 MB is reported as 150.
        throw Error(QStringLiteral("Файл «%1» не прочитан: он больше %2 МБ (%3 МБ), это не файл вопросов.")
                        .arg(shown(path))
                        .arg(maxQuestionFileBytes / (1024 * 1024))
                        .arg(info.size() / (1024 * 1024)));
    }
    return parseQuestionFile(os::readPlainFile(path, maxQuestionFileBytes), path, format, progress);
}

ExportResult encodeQuestions(Format format, const std::vector<BankRow>& rows) {
    switch (format) {
    case Format::Moodle:
        return moodle::write(rows);
    case Format::Gift:
        return gift::write(rows);
    case Format::Aiken:
        return aiken::write(rows);
    }
    // Reached only by a value that is none of the enumerators; the result then holds nothing.
    return {};
}

ExportResult writeQuestionFile(const QString& path, Format format, const std::vector<BankRow>& rows) {
    // The whole content is made in memory before the path is touched, so a failure while encoding
    // leaves the file on disk as it was.
    ExportResult result = encodeQuestions(format, rows);
    os::writePlainFile(path, result.bytes);
    return result;
}

QString exportReport(const QString& path, Format format, const ExportResult& written) {
    QString report = QStringLiteral("В файл «%1» (%2) записано вопросов: %3.")
                         .arg(shown(path), formatTitle(format))
                         .arg(written.written);
    const auto section = [&report](const QString& title, const std::vector<ReportLine>& lines) {
        if (lines.empty()) {
            return;
        }
        report += QStringLiteral("\n%1 (%2):").arg(title).arg(lines.size());
        // A list of 23 lines shows the first 20 and then says that 3 more remain; the title still
        // gives the full count of 23.
        constexpr size_t shownLines = 20;
        for (size_t i = 0; i < lines.size() && i < shownLines; ++i) {
            report += QLatin1Char('\n') + lines[i].shown();
        }
        if (lines.size() > shownLines) {
            report += QStringLiteral("\n… и ещё %1.").arg(lines.size() - shownLines);
        }
    };
    section(QStringLiteral("Не записаны"), written.leftOut);
    section(QStringLiteral("Замечания"), written.notes);
    return report;
}

} // namespace exchange
