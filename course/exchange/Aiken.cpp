/*
 * Turns Aiken text into bank questions and bank rows into Aiken text. Reading is one pass over the
 * lines with at most one question open in a Pending: a non-empty line opens it, an ANSWER line or
 * an empty line closes it, and it ends as a checked bank question or as a skipped one with a
 * reason. Writing runs as a callback of writeEach and tests question lines with the patterns the
 * reader uses, so both directions agree on what an option or an answer line is.
 */
#include "course/exchange/Aiken.h"

#include <QRegularExpression>

namespace exchange::aiken {

namespace {

const QRegularExpression& optionLine() {
    // As Moodle reads it: a capital letter and ')' or '.' start an option, a space after them or not.
    static const QRegularExpression pattern(QStringLiteral("^([A-Z])[.)][ \\t]*(.*)$"));
    return pattern;
}

const QRegularExpression& answerLine() {
    // The letter may be missing or too long here, so "ANSWER:" or "ANSWER: AB" still closes the
    // question and is reported. The case option lets "answer:" match; the captured letter keeps
    // its own case.
    static const QRegularExpression pattern(QStringLiteral("^ANSWER:[ \\t]*(\\S*)[ \\t]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The question being read. After a fault it is still read on to its ANSWER line or an empty line,
// so that its remaining lines do not open a new question; the first fault is the one kept.
struct Pending {
    qint64 line = 0;
    QStringList text;
    QStringList options;
    QString fault;
};

} // namespace

ReadQuestions read(const QString& text, ReadProgress* progress) {
    ReadQuestions questions;
    std::optional<Pending> pending;
    // Closes a question that met an empty line or the end of the text before its ANSWER line. With
    // nothing pending it does nothing, so runs of empty lines add no entries.
    const auto unfinished = [&] {
        if (pending) {
            questions.push_back(skippedQuestion(placeOf(pending->line),
                                                pending->options.isEmpty()
                                                    ? QStringLiteral("нет вариантов ответа и строки ANSWER")
                                                    : QStringLiteral("нет строки ANSWER")));
            pending.reset();
        }
    };
    qint64 number = 0;
    for (QStringView view : QStringView(text).split(QLatin1Char('\n'))) {
        if (number % 4096 == 0) {
            reach(progress, view.data() - text.data(), text.size());
        }
        ++number;
        const QString line = view.trimmed().toString();
        if (line.isEmpty()) {
            unfinished();
            continue;
        }
        // The first line is text whatever it looks like, even "A. or B?", which is why write tests
        // for option and answer lines from the second line on.
        if (!pending) {
            pending = Pending{number, {line}, {}, {}};
            continue;
        }
        if (const QRegularExpressionMatch answer = answerLine().match(line); answer.hasMatch()) {
            const QString letter = answer.captured(1);
            // "C" gives 2; an empty, longer or lower-case answer gives -1 and is refused below.
            const qsizetype position =
                letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('Z')
                    ? letter[0].unicode() - u'A'
                    : -1;
            if (!pending->fault.isEmpty()) {
                questions.push_back(skippedQuestion(placeOf(pending->line), pending->fault));
            } else if (pending->options.isEmpty()) {
                questions.push_back(
                    skippedQuestion(placeOf(pending->line), QStringLiteral("нет вариантов ответа")));
            } else if (position < 0 || position >= pending->options.size()) {
                questions.push_back(
                    skippedQuestion(placeOf(pending->line),
                                    QStringLiteral("ответ «%1» не назван среди вариантов").arg(letter)));
            } else {
                questions.push_back(bankQuestionFrom(placeOf(pending->line),
                                                     pending->text.join(QLatin1Char('\n')), pending->options,
                                                     {int(position)}));
            }
            pending.reset();
            continue;
        }
        if (const QRegularExpressionMatch option = optionLine().match(line); option.hasMatch()) {
            // Letters must run from A without gaps: after two options C is expected, and "D."
            // there becomes the fault.
            const QChar expected = QChar(char16_t(u'A' + pending->options.size()));
            if (option.captured(1)[0] != expected && pending->fault.isEmpty()) {
                pending->fault = QStringLiteral("строка %1: вариант %2 там, где ждали %3")
                                     .arg(number)
                                     .arg(option.captured(1), QString(expected));
            }
            pending->options << option.captured(2).trimmed();
            continue;
        }
        if (pending->options.isEmpty()) {
            pending->text << line;
        } else if (pending->fault.isEmpty()) {
            pending->fault = QStringLiteral("строка %1 — не вариант ответа и не строка ANSWER").arg(number);
        }
    }
    unfinished();
    return questions;
}

ExportResult write(const std::vector<BankRow>& rows) {
    ExportResult result;
    QString out;
    // Every refusal comes before the first append to out, so a refused question leaves no
    // half-written text behind.
    writeEach(rows, result, [&out](const ExportQuestion& question) {
        const QStringList lines = QString(question.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty()) {
                return QStringLiteral("в тексте вопроса пустая строка, Aiken её не передаёт");
            }
            if (i > 0 && (optionLine().match(line).hasMatch() || answerLine().match(line).hasMatch())) {
                return QStringLiteral("строка текста вопроса читалась бы как вариант ответа");
            }
        }
        for (const QString& option : question.options) {
            if (option.contains(QLatin1Char('\n')) || option.contains(QLatin1Char('\r'))) {
                return QStringLiteral("вариант ответа в несколько строк, Aiken его не передаёт");
            }
        }
        for (const QString& line : lines) {
            out += line.trimmed() + QLatin1Char('\n');
        }
        for (qsizetype i = 0; i < question.options.size(); ++i) {
            // The letter goes in first and the option last, so a "%1" inside the option's text is
            // not taken for a marker.
            out +=
                QStringLiteral("%1. %2\n").arg(QChar(char16_t(u'A' + i))).arg(question.options[i].trimmed());
        }
        out += QStringLiteral("ANSWER: %1\n\n").arg(QChar(u'A' + question.right));
        return QString();
    });
    result.bytes = out.toUtf8();
    return result;
}

} // namespace exchange::aiken
