/*
 * Holds what the readers and writers of the formats share: naming a format, the checks between a
 * file's question and a bank question, and the loop over rows of an export. On import a reader
 * collects text, options and right positions, and bankQuestionFrom either builds the bank question
 * or returns a skipped one with the reason. On export writeEach passes a row through exportable,
 * gives the result to the format's callback and files the outcome in the ExportResult. Nothing is
 * kept between calls.
 */
#include "course/exchange/BankQuestion.h"

#include "course/QuestionFields.h"

namespace exchange {

namespace {
// Indexed by option position, 0 for A to 4 for E. The same strings serve as field names for
// QuestionFields::refusal and as the letters shown in reports.
const std::array<QString, 5> letterFields = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                             QStringLiteral("D"), QStringLiteral("E")};
} // namespace

std::optional<Format> formatNamed(const QString& name) {
    if (name == QStringLiteral("moodle")) {
        return Format::Moodle;
    }
    if (name == QStringLiteral("gift")) {
        return Format::Gift;
    }
    if (name == QStringLiteral("aiken")) {
        return Format::Aiken;
    }
    return std::nullopt;
}

QString formatTitle(Format format) {
    switch (format) {
    case Format::Moodle:
        return QStringLiteral("Moodle XML");
    case Format::Gift:
        return QStringLiteral("GIFT");
    case Format::Aiken:
        return QStringLiteral("Aiken");
    }
    return {};
}

std::optional<Format> formatOfFileName(const QString& fileName) {
    // Lower-casing first makes "TEST.XML" count as .xml.
    const QString lower = fileName.toLower();
    if (lower.endsWith(QStringLiteral(".xml"))) {
        return Format::Moodle;
    }
    if (lower.endsWith(QStringLiteral(".gift"))) {
        return Format::Gift;
    }
    if (lower.endsWith(QStringLiteral(".txt"))) {
        return Format::Aiken;
    }
    return std::nullopt;
}

QString exportFilters() {
    return QStringLiteral("Moodle XML (*.xml);;GIFT (*.gift);;Aiken (*.txt)");
}

QString importFilters() {
    return QStringLiteral("Вопросы Moodle XML, GIFT, Aiken (*.xml *.gift *.txt);;Все файлы (*)");
}

QString placeOf(qint64 line, const QString& name) {
    const QString place = QStringLiteral("строка %1").arg(line);
    // The name is put into its own small pattern and then appended, so a "%1" within a name cannot
    // be mistaken for the line number's marker.
    return name.isEmpty() ? place : place + QStringLiteral(" («%1»)").arg(name);
}

ReadQuestion skippedQuestion(const QString& where, const QString& reason) {
    ReadQuestion read;
    read.where = where;
    read.skipReason = reason;
    return read;
}

// The first failed check decides the reason, so a question with several faults reports one.
// Positions in rightPositions count from 0 and must lie within options: this is not checked here,
// and callers pass positions they have already matched to an option.
ReadQuestion bankQuestionFrom(const QString& where, const QString& text, const QStringList& options,
                              const std::vector<int>& rightPositions, const LeftBehind& leftBehind) {
    const auto skip = [&where](const QString& reason) { return skippedQuestion(where, reason); };
    // This test has to precede the loop below, which indexes letterFields and answers, both five
    // long, by option position.
    if (options.size() > 5) {
        return skip(QStringLiteral("больше пяти вариантов ответа (%1)").arg(options.size()));
    }
    if (options.size() < 2) {
        return skip(QStringLiteral("меньше двух вариантов ответа"));
    }
    if (rightPositions.empty()) {
        return skip(QStringLiteral("нет правильного ответа"));
    }
    if (rightPositions.size() > 1) {
        return skip(QStringLiteral("больше одного правильного ответа"));
    }
    if (text.isEmpty()) {
        return skip(QStringLiteral("нет текста вопроса"));
    }
    BankQuestion question;
    question.text = text;
    if (const QString refusal = QuestionFields::refusal(QStringLiteral("vopros"), text); !refusal.isEmpty()) {
        return skip(refusal);
    }
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i].isEmpty()) {
            return skip(QStringLiteral("пустой вариант ответа %1").arg(letterFields[size_t(i)]));
        }
        if (const QString refusal = QuestionFields::refusal(letterFields[size_t(i)], options[i]);
            !refusal.isEmpty()) {
            return skip(refusal);
        }
        question.answers[size_t(i)] = options[i];
    }
    // Position 2 becomes 'C'. Options were stored in file order from A, so the letter points at
    // the same option; answers past the last option stay empty.
    question.right = QChar(u'A' + rightPositions.front());
    ReadQuestion read;
    read.where = where;
    read.question = question;
    if (leftBehind.pictures) {
        read.notes << QStringLiteral("картинки не перенесены");
    }
    if (leftBehind.media) {
        read.notes << QStringLiteral("звук, видео и вложенные файлы не перенесены");
    }
    return read;
}

QString nameFrom(const QString& text) {
    // Only the first line is used, with runs of whitespace made single spaces. A longer line is
    // cut to 60 characters and gets an ellipsis, so the result can be 61 long; a text that begins
    // with a line break gives an empty name.
    QString line = text.section(QLatin1Char('\n'), 0, 0).simplified();
    constexpr int longest = 60;
    if (line.size() > longest) {
        line = line.left(longest).trimmed() + QStringLiteral("…");
    }
    return line;
}

QString rowPlace(const BankRow& row) {
    const QString place = QStringLiteral("запись %1").arg(row.id);
    const QString name = nameFrom(row.text);
    return name.isEmpty() ? place : place + QStringLiteral(" («%1»)").arg(name);
}

std::optional<ExportQuestion> exportable(const BankRow& row, QString& reason) {
    if (row.text.trimmed().isEmpty()) {
        reason = QStringLiteral("нет текста вопроса");
        return std::nullopt;
    }
    // "A" gives 0 and "E" gives 4. An empty key, a longer one or a lower-case letter falls outside
    // and is refused.
    const qsizetype letter = row.key.size() == 1 ? qsizetype(row.key[0].unicode()) - u'A' : -1;
    if (letter < 0 || letter > 4) {
        reason = QStringLiteral("правильный ответ «%1» — не буква от A до E").arg(row.key);
        return std::nullopt;
    }
    if (row.answers[size_t(letter)].trimmed().isEmpty()) {
        reason = QStringLiteral("правильный ответ %1 указывает на пустой вариант").arg(row.key);
        return std::nullopt;
    }
    ExportQuestion question;
    question.text = row.text;
    // Empty answers are dropped and later ones close up. With A, C and D filled and key D, C lands
    // at position 1 and D at 2, so right becomes 2 and moved holds "C → B" and "D → C".
    for (qsizetype i = 0; i < 5; ++i) {
        const QString& answer = row.answers[size_t(i)];
        if (answer.trimmed().isEmpty()) {
            continue;
        }
        if (i == letter) {
            question.right = int(question.options.size());
        }
        if (question.options.size() != i) {
            question.moved << QStringLiteral("%1 → %2").arg(letterFields[size_t(i)],
                                                            letterFields[size_t(question.options.size())]);
        }
        question.options << answer;
    }
    if (question.options.size() < 2) {
        reason = QStringLiteral("меньше двух вариантов ответа");
        return std::nullopt;
    }
    return question;
}

// An empty reason is the sign of success, both here and in what the callback returns. A callback
// that refuses must give a non-empty text, otherwise the row is counted as written.
void writeEach(const std::vector<BankRow>& rows, ExportResult& result,
               const std::function<QString(const ExportQuestion&)>& write) {
    for (const BankRow& row : rows) {
        QString reason;
        QStringList moved;
        if (const std::optional<ExportQuestion> question = exportable(row, reason)) {
            reason = write(*question);
            // Kept outside the if because question ends with it; the note is added only once the
            // row is known to be written.
            moved = question->moved;
        }
        if (reason.isEmpty()) {
            ++result.written;
            if (!moved.isEmpty()) {
                result.notes.push_back({rowPlace(row), QStringLiteral("варианты сдвинуты: ") +
                                                           moved.join(QStringLiteral(", "))});
            }
        } else {
            result.leftOut.push_back({rowPlace(row), reason});
        }
    }
}

} // namespace exchange
