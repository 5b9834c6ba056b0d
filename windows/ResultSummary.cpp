/*
 * Turns a scored result file into a ResultSummary, or into a reason for refusing it. readFile and
 * the byte version check the size and split the content into lines; both end in the version that
 * takes lines, which checks the line count, text lengths, numbers and date in that order and stops
 * at the first failure.
 */
#include "ResultSummary.h"

#include "ResultFile.h"
#include "data/Schema.h"
#include "platform/os/FileError.h"
#include "platform/os/TextFile.h"

#include <QFileInfo>

#include <QLocale>
#include <limits>

namespace ResultSummaryReader {

namespace {
constexpr int groupLine = 40;
constexpr int surnameLine = 41;
constexpr int firstNameLine = 42;
constexpr int pointsLine = 43;
constexpr int percentageLine = 44;
constexpr int gradeLine = 45;
constexpr int dateLine = 46;

// A line quoted in a refusal, cut short so that one odd file cannot fill the error box.
QString quoted(const QString& line) {
    constexpr int shownLength = 40;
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
        // Allows one more than the 32-bit maximum, because the sign is applied later and
        // -2147483648 is valid. Checking at each digit also keeps a long run of digits from
        // overflowing the 64-bit value.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (text[0] == QLatin1Char('-')) {
        value = -value;
    }
    // Catches 2147483648 without a minus sign, which the loop let through.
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
} // namespace

ResultReading read(const QByteArray& bytes) {
    if (bytes.size() > largestFile) {
        return refused(tooLarge());
    }
    return read(os::decodeLines(bytes));
}

ResultReading readFile(const QString& path) {
    // The size is checked before the content is loaded. A missing file has size 0 here and goes on
    // to readLines, whose FileError becomes the reason.
    if (QFileInfo(path).size() > largestFile) {
        return refused(tooLarge());
    }
    try {
        return read(os::readLines(path));
    } catch (const FileError& error) {
        return refused(error.message());
    }
}

ResultReading read(const QStringList& lines) {
    // Lines beyond the 47th are accepted and not looked at. Exactly 43 lines mean an attempt still
    // open, which gets its own message.
    if (lines.size() < ResultFile::completeLines) {
        if (lines.size() == ResultFile::openLines) {
            return refused(QStringLiteral("тестирование ещё не закончено (в файле 43 строки из 47)"));
        }
        return refused(QStringLiteral("в файле только %1 из 47 строк").arg(lines.size()));
    }
    for (const int line : {groupLine, surnameLine, firstNameLine}) {
        if (lines[line].size() > Schema::maxTextLength) {
            return refused(
                QStringLiteral("строка %1 длиннее %2 знаков").arg(line + 1).arg(Schema::maxTextLength));
        }
    }
    ResultSummary summary;
    summary.group = lines[groupLine];
    summary.surname = lines[surnameLine];
    summary.firstName = lines[firstNameLine];
    const struct {
        int line;
        qint32* value;
    } numbers[] = {
        {pointsLine, &summary.points}, {percentageLine, &summary.percentage}, {gradeLine, &summary.grade}};
    // Each line is paired with the field it fills, so the three numbers share one check and one
    // message.
    for (const auto& number : numbers) {
        const std::optional<qint32> value = decimal(lines[number.line]);
        if (!value) {
            return refused(QStringLiteral("в строке %1 не целое число: %2")
                               .arg(number.line + 1)
                               .arg(quoted(lines[number.line])));
        }
        *number.value = *value;
    }
    // The date field of the table takes the short date format of the program's locale.
    summary.date = QLocale().toDate(lines[dateLine], QLocale::ShortFormat);
    if (!summary.date.isValid()) {
        return refused(QStringLiteral("в строке 47 не дата: %1").arg(quoted(lines[dateLine])));
    }
    return {summary, {}};
}

} // namespace ResultSummaryReader
