/*
 * Turns a scored test's result file into a summary, or into a Russian reason why it cannot be
 * listed. Raw bytes and files on disk both pass a size limit and a check for undefined bytes
 * before they are decoded to lines, and every path ends in the overload of read that takes lines,
 * where the fields themselves are checked. Failures travel back as refusal text beside an empty
 * optional, and a FileError from reading is turned into such text too. Reading a whole attempt
 * adds the answer lines and the file name to a summary that was accepted.
 */
#include "course/ResultSummaryReader.h"

#include "core/ShortDate.h"
#include "course/ResultFile.h"
#include "data/Schema.h"
#include "platform/os/FileError.h"
#include "platform/os/PlainFile.h"
#include "platform/os/TextFile.h"

#include <QFileInfo>

#include <limits>

namespace ResultSummaryReader {

namespace {
using namespace ResultFile;

// A line quoted in a refusal, cut short so that one odd file cannot fill the error box.
QString quoted(const QString& line) {
    constexpr int shownLength = 40;
    // A line of 41 characters shows its first 40 and an ellipsis; one of exactly 40 is shown
    // whole.
    return QStringLiteral("«%1»").arg(line.size() > shownLength ? line.left(shownLength) + QStringLiteral("…")
                                                                : line);
}

// Decimal digits with an optional sign, within 32 bits: what the scoring writes, and what the table's
// integer fields take.
std::optional<qint32> decimal(const QString& text) {
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
        start = 1;
    }
    // Catches both the empty text and a lone sign, so the loop has at least one digit place to
    // look at and text[0] below exists.
    if (start == text.size()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (unit - u'0');
        // Checked after every digit, so a long run of digits stops before the 64-bit value can
        // overflow. The limit is one above the largest qint32 because the sign is not applied yet:
        // 2147483648 must pass here for "-2147483648" to be accepted.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (text[0] == QLatin1Char('-')) {
        value = -value;
    }
    // Without a minus sign 2147483648 got through the loop, and it is turned away here.
    if (value > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return qint32(value);
}

ResultReading refused(const QString& reason) {
    return {std::nullopt, reason};
}

QString tooLarge() {
    return QStringLiteral("файл больше 1 МБ, это не файл результатов");
}

// The bytes as lines, or the reason they are no Windows-1251 text: a byte without a character would
// come out as an invisible control character, and a name or group would lose it without a word.
std::optional<QStringList> textLines(const QByteArray& bytes, QString& refusal) {
    // Looked for before decoding, while the offending byte and its line can still be named.
    if (const std::optional<os::UndefinedByte> undefined = os::firstUndefinedByte(bytes)) {
        refusal = QStringLiteral("в строке %1 байт 0x%2, которому в кодировке Windows-1251 нет знака")
                      .arg(undefined->line)
                      .arg(QString::number(undefined->byte, 16).toUpper());
        return std::nullopt;
    }
    return os::decodeLines(bytes);
}
} // namespace

ResultReading read(const QByteArray& bytes) {
    // A file of exactly the limit is still read; one byte more is refused before any decoding.
    if (bytes.size() > largestFile) {
        return refused(tooLarge());
    }
    QString refusal;
    const std::optional<QStringList> lines = textLines(bytes, refusal);
    return lines ? read(*lines) : refused(refusal);
}

namespace {
// The file's lines, or the reason it cannot be read as a result file.
std::optional<QStringList> fileLines(const QString& path, QString& refusal) {
    try {
        const std::optional<QByteArray> bytes = os::readPlainFileWithin(path, largestFile);
        if (!bytes) {
            refusal = tooLarge();
            return std::nullopt;
        }
        return textLines(*bytes, refusal);
    } catch (const FileError& error) {
        refusal = error.message();
        return std::nullopt;
    }
}
} // namespace

ResultReading readFile(const QString& path) {
    QString refusal;
    const std::optional<QStringList> lines = fileLines(path, refusal);
    return lines ? read(*lines) : refused(refusal);
}

namespace {
// Takes its own copy of the lines because it cuts them down. The file name stays empty here, since
// only the caller knows the path.
AttemptReading attemptOf(QStringList lines) {
    ResultReading reading = read(lines);
    if (!reading.summary) {
        return {std::nullopt, reading.refusal};
    }
    // Cut only after read has succeeded: the summary stands in the lines behind the answers, and
    // read would refuse the shortened list as incomplete.
    lines.resize(answerLines);
    return {Attempt{QString(), std::move(*reading.summary), std::move(lines)}, {}};
}
} // namespace

AttemptReading readAttemptFile(const QString& path) {
    QString refusal;
    std::optional<QStringList> lines = fileLines(path, refusal);
    if (!lines) {
        return {std::nullopt, refusal};
    }
    AttemptReading reading = attemptOf(std::move(*lines));
    if (reading.attempt) {
        reading.attempt->fileName = QFileInfo(path).fileName();
    }
    return reading;
}

// Checks run in a fixed order, line count, text lengths, numbers, date, and the first failure is
// the one reported. Lines beyond the complete count are ignored.
ResultReading read(const QStringList& lines) {
    if (lines.size() < ResultFile::completeLines) {
        // Exactly this count means an attempt still open, and only this refusal sets stillOpen;
        // any other short count is an ordinary refusal.
        if (lines.size() == ResultFile::openLines) {
            return {std::nullopt, QStringLiteral("тестирование ещё не закончено (в файле 43 строки из 47)"),
                    true};
        }
        return refused(QStringLiteral("в файле только %1 из 47 строк").arg(lines.size()));
    }
    for (const int line : {groupLine, surnameLine, firstNameLine}) {
        if (lines[line].size() > Schema::maxTextLength) {
            // The line constants count from zero, the messages from one, hence the + 1.
            return refused(
                QStringLiteral("строка %1 длиннее %2 знаков").arg(line + 1).arg(Schema::maxTextLength));
        }
    }
    ResultSummary summary;
    summary.group = lines[groupLine];
    summary.surname = lines[surnameLine];
    summary.firstName = lines[firstNameLine];
    // Pairs each line with the summary field it fills, so the three numbers share one check and
    // one message.
    const struct {
        int line;
        qint32* value;
    } numbers[] = {
        {pointsLine, &summary.points}, {percentageLine, &summary.percentage}, {gradeLine, &summary.grade}};
    for (const auto& number : numbers) {
        const std::optional<qint32> value = decimal(lines[number.line]);
        if (!value) {
            // The quoted line is put in last, so a "%1" or "%2" standing in the file's own text is
            // not taken for a placeholder.
            return refused(QStringLiteral("в строке %1 не целое число: %2")
                               .arg(number.line + 1)
                               .arg(quoted(lines[number.line])));
        }
        *number.value = *value;
    }
    summary.date = shortdate::fromText(lines[dateLine]);
    if (!summary.date.isValid()) {
        return refused(QStringLiteral("в строке 47 не дата: %1").arg(quoted(lines[dateLine])));
    }
    return {summary, {}};
}

} // namespace ResultSummaryReader
