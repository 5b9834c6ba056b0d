#include "course/exchange/QuestionFile.h"

#include "core/CodePage.h"
#include "core/Error.h"
#include "course/exchange/Aiken.h"
#include "course/exchange/Gift.h"
#include "course/exchange/MoodleXml.h"
#include "platform/os/PlainFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace exchange {

namespace {

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool isBinary(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return true; // UTF-16, which none of the three formats is written in by Moodle or by us
    }
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
            return true;
        }
    }
    return false;
}

std::optional<QString> utf8Text(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<Format> detectFormat(const QByteArray& bytes) {
    const QByteArray start = (bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes).trimmed();
    if (start.startsWith('<')) {
        return Format::Moodle;
    }
    static const QRegularExpression answerLine(QStringLiteral("^[ \\t]*ANSWER:[ \\t]*[A-Z][ \\t]*\\r?$"),
                                               QRegularExpression::MultilineOption);
    // A line "ANSWER: B" stands in every Aiken question and in no GIFT one (GIFT keeps its answers
    // in braces), so it decides even when an Aiken text holds a brace.
    if (answerLine.match(QString::fromLatin1(bytes)).hasMatch()) {
        return Format::Aiken;
    }
    if (bytes.contains('{')) {
        return Format::Gift;
    }
    return std::nullopt;
}

QuestionFile parseQuestionFile(const QByteArray& bytes, const QString& shownName,
                               std::optional<Format> format) {
    const auto refused = [&shownName](const QString& reason) {
        return Error(QStringLiteral("Файл «%1» не прочитан: %2.").arg(shown(shownName), reason));
    };
    if (isBinary(bytes)) {
        throw refused(QStringLiteral("это не текстовый файл вопросов (в нём двоичные данные)"));
    }
    QuestionFile file;
    if (format) {
        file.format = *format;
    } else if (const std::optional<Format> found = detectFormat(bytes)) {
        file.format = *found;
    } else {
        throw refused(QStringLiteral("не удалось узнать формат: это не Moodle XML, не GIFT и не Aiken"));
    }
    const QByteArray body = bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes;
    QString text;
    if (const std::optional<QString> utf8 = utf8Text(body)) {
        text = *utf8;
    } else if (file.format == Format::Moodle) {
        throw refused(QStringLiteral("файл Moodle XML должен быть в кодировке UTF-8, а этот не в ней"));
    } else {
        text = QStringDecoder(codepage::windows1251).decode(body);
    }
    try {
        switch (file.format) {
        case Format::Moodle:
            file.questions = moodle::read(text);
            break;
        case Format::Gift:
            file.questions = gift::read(text);
            break;
        case Format::Aiken:
            file.questions = aiken::read(text);
            break;
        }
    } catch (const Error& error) {
        throw refused(error.message());
    }
    return file;
}

QuestionFile readQuestionFile(const QString& path, std::optional<Format> format) {
    const QFileInfo info(path);
    if (os::entryKind(path) == os::EntryKind::RegularFile && info.size() > maxQuestionFileBytes) {
        throw Error(QStringLiteral("Файл «%1» не прочитан: он больше %2 МБ (%3 МБ), это не файл вопросов.")
                        .arg(shown(path))
                        .arg(maxQuestionFileBytes / (1024 * 1024))
                        .arg(info.size() / (1024 * 1024)));
    }
    return parseQuestionFile(os::readPlainFile(path, maxQuestionFileBytes), path, format);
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
    return {};
}

ExportResult writeQuestionFile(const QString& path, Format format, const std::vector<BankRow>& rows) {
    ExportResult result = encodeQuestions(format, rows);
    os::writePlainFile(path, result.bytes);
    return result;
}

QString exportReport(const QString& path, Format format, const ExportResult& written) {
    QString report = QStringLiteral("В файл «%1» (%2) записано вопросов: %3.")
                         .arg(shown(path), formatTitle(format))
                         .arg(written.written);
    if (written.leftOut.empty()) {
        return report;
    }
    report += QStringLiteral("\nНе записаны (%1):").arg(written.leftOut.size());
    constexpr size_t shownLines = 20;
    for (size_t i = 0; i < written.leftOut.size() && i < shownLines; ++i) {
        report += QLatin1Char('\n') + written.leftOut[i].shown();
    }
    if (written.leftOut.size() > shownLines) {
        report += QStringLiteral("\n… и ещё %1.").arg(written.leftOut.size() - shownLines);
    }
    return report;
}

} // namespace exchange
