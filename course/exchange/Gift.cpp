#include "course/exchange/Gift.h"

#include "course/exchange/PlainText.h"

#include <QStringList>

namespace exchange::gift {

namespace {

enum class TextFormat { Moodle, Html, Plain, Markdown };

// The position of the first of the characters at or after from that no backslash escapes; -1 if none.
qsizetype findUnescaped(const QString& text, const QString& characters, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\')) {
            ++i;
        } else if (characters.contains(text[i])) {
            return i;
        }
    }
    return -1;
}

qsizetype findUnescapedText(const QString& text, const QString& what, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\')) {
            ++i;
        } else if (QStringView(text).mid(i).startsWith(what)) {
            return i;
        }
    }
    return -1;
}

QString unescaped(const QString& text) {
    static const QString escapable = QStringLiteral("~=#{}:\\");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (escapable.contains(next)) {
                out += next;
                ++i;
                continue;
            }
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct Converted {
    QString text;
    bool hadPicture = false;
    bool hadMedia = false;
};

Converted plainOf(const QString& raw, TextFormat format) {
    const QString text = unescaped(raw);
    if (format == TextFormat::Html || (format == TextFormat::Moodle && looksLikeHtml(text))) {
        const PlainText plain = htmlToText(text);
        return {plain.text, plain.hadPicture, plain.hadMedia};
    }
    return {tidyLines(text), false, false};
}

struct Option {
    bool right = false;
    std::optional<double> weight;
    QString raw;
};

class QuestionParser {
public:
    QuestionParser(const QString& block, qint64 firstLine)
        : rest(block.trimmed())
        , line(firstLine) {}

    ReadQuestion parse() {
        takeName();
        takeFormat();
        const qsizetype open = findUnescaped(rest, QStringLiteral("{"));
        if (open < 0) {
            return skip(QStringLiteral("описание без ответов (нет блока {…})"));
        }
        const qsizetype close = findUnescaped(rest, QStringLiteral("}"), open + 1);
        if (close < 0) {
            return skip(QStringLiteral("блок ответов не закрыт скобкой }"));
        }
        const QString before = rest.left(open);
        const QString answers = rest.mid(open + 1, close - open - 1);
        const QString after = rest.mid(close + 1);
        const bool missingWord = !after.trimmed().isEmpty();
        if (missingWord && findUnescaped(after, QStringLiteral("{")) >= 0) {
            return skip(QStringLiteral("несколько блоков ответов в одном вопросе"));
        }
        const Converted text = plainOf(missingWord ? before + missingWordGap + after : before, format);
        note(text);
        return answerBlock(answers, text.text);
    }

private:
    void takeName() {
        if (!rest.startsWith(QStringLiteral("::"))) {
            return;
        }
        const qsizetype end = findUnescapedText(rest, QStringLiteral("::"), 2);
        if (end < 0) {
            return;
        }
        name = unescaped(rest.mid(2, end - 2)).simplified();
        rest = rest.mid(end + 2).trimmed();
    }

    void takeFormat() {
        static const std::pair<const char*, TextFormat> tags[] = {{"[html]", TextFormat::Html},
                                                                  {"[plain]", TextFormat::Plain},
                                                                  {"[markdown]", TextFormat::Markdown},
                                                                  {"[moodle]", TextFormat::Moodle}};
        for (const auto& [tag, tagFormat] : tags) {
            if (rest.startsWith(QLatin1String(tag), Qt::CaseInsensitive)) {
                format = tagFormat;
                rest = rest.mid(qsizetype(qstrlen(tag)));
                return;
            }
        }
    }

    void note(const Converted& converted) {
        pictures = pictures || converted.hadPicture;
        media = media || converted.hadMedia;
    }

    ReadQuestion skip(const QString& reason) const { return skippedQuestion(placeOf(line, name), reason); }

    ReadQuestion answerBlock(const QString& block, const QString& text) {
        const QString trimmed = block.trimmed();
        if (trimmed.isEmpty()) {
            return skip(QStringLiteral("эссе (пустой блок ответов)"));
        }
        if (trimmed.startsWith(QLatin1Char('#'))) {
            return skip(QStringLiteral("числовой ответ"));
        }
        const qsizetype feedback = findUnescaped(trimmed, QStringLiteral("#"));
        const QString verdict = (feedback < 0 ? trimmed : trimmed.left(feedback)).trimmed().toUpper();
        if (verdict == QStringLiteral("T") || verdict == QStringLiteral("TRUE")) {
            return finish(text, {trueOption, falseOption}, {0});
        }
        if (verdict == QStringLiteral("F") || verdict == QStringLiteral("FALSE")) {
            return finish(text, {trueOption, falseOption}, {1});
        }
        const qsizetype first = findUnescaped(trimmed, QStringLiteral("=~"));
        if (first != 0) {
            return skip(QStringLiteral("блок ответов не начинается с = или ~"));
        }
        std::vector<Option> options;
        for (qsizetype at = first; at >= 0 && at < trimmed.size();) {
            const qsizetype next = findUnescaped(trimmed, QStringLiteral("=~"), at + 1);
            Option option;
            option.right = trimmed[at] == QLatin1Char('=');
            QString raw = trimmed.mid(at + 1, next < 0 ? -1 : next - at - 1);
            if (const qsizetype hash = findUnescaped(raw, QStringLiteral("#")); hash >= 0) {
                raw = raw.left(hash);
            }
            raw = raw.trimmed();
            if (raw.startsWith(QLatin1Char('%'))) {
                const qsizetype close = raw.indexOf(QLatin1Char('%'), 1);
                bool ok = false;
                const double weight = close < 0 ? 0 : raw.mid(1, close - 1).toDouble(&ok);
                if (!ok) {
                    return skip(QStringLiteral("непонятный вес ответа «%1»").arg(raw.left(12)));
                }
                option.weight = weight;
                raw = raw.mid(close + 1).trimmed();
            }
            if (option.right && findUnescapedText(raw, QStringLiteral("->")) >= 0) {
                return skip(QStringLiteral("вопрос на соответствие"));
            }
            option.raw = raw;
            options.push_back(option);
            at = next;
        }
        bool anyWrong = false;
        for (const Option& option : options) {
            anyWrong = anyWrong || !option.right;
        }
        if (!anyWrong) {
            return skip(QStringLiteral("короткий ответ (в блоке только правильные ответы)"));
        }
        QStringList texts;
        std::vector<int> rights;
        for (const Option& option : options) {
            if (option.weight) {
                const double weight = *option.weight;
                const bool full = option.right ? weight == 100 : weight == 0;
                if (!full && !(weight == 100 && !option.right)) {
                    return skip(QStringLiteral("частичные баллы или несколько правильных ответов"));
                }
            }
            const bool right = option.right || (option.weight && *option.weight == 100);
            const Converted converted = plainOf(option.raw, format);
            note(converted);
            if (converted.text.isEmpty() && (converted.hadPicture || converted.hadMedia)) {
                return skip(QStringLiteral("вариант ответа — только картинка или звук"));
            }
            if (right) {
                rights.push_back(int(texts.size()));
            }
            texts << converted.text;
        }
        return finish(text, texts, rights);
    }

    ReadQuestion finish(const QString& text, const QStringList& options, const std::vector<int>& rights) {
        ReadQuestion read = bankQuestionFrom(placeOf(line, name), text, options, rights);
        if (read.question) {
            if (pictures) {
                read.notes << QStringLiteral("картинки не перенесены");
            }
            if (media) {
                read.notes << QStringLiteral("звук, видео и вложенные файлы не перенесены");
            }
        }
        return read;
    }

    QString rest;
    qint64 line;
    QString name;
    TextFormat format = TextFormat::Moodle;
    bool pictures = false;
    bool media = false;
};

} // namespace

ReadQuestions read(const QString& text) {
    ReadQuestions questions;
    QString block;
    qint64 blockLine = 0;
    const auto flush = [&] {
        if (!block.trimmed().isEmpty()) {
            questions.push_back(QuestionParser(block, blockLine).parse());
        }
        block.clear();
    };
    qint64 number = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("//"))) {
            continue;
        }
        if (trimmed.isEmpty()) {
            flush();
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("$CATEGORY:"))) {
            flush();
            continue;
        }
        if (block.isEmpty()) {
            blockLine = number;
        } else {
            block += QLatin1Char('\n');
        }
        block += line;
    }
    flush();
    return questions;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'~':
        case u'=':
        case u'#':
        case u'{':
        case u'}':
        case u':':
        case u'\\':
            out += QLatin1Char('\\');
            out += c;
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

ExportResult write(const std::vector<BankRow>& rows) {
    ExportResult result;
    QString out;
    for (const BankRow& row : rows) {
        QString reason;
        const std::optional<ExportQuestion> question = exportable(row, reason);
        if (!question) {
            result.leftOut.push_back({rowPlace(row), reason});
            continue;
        }
        out += QStringLiteral("::%1::[plain]%2 {\n")
                   .arg(escaped(nameFrom(question->text)), escaped(question->text));
        for (qsizetype i = 0; i < question->options.size(); ++i) {
            out += (i == question->right ? QStringLiteral("\t=") : QStringLiteral("\t~")) +
                   escaped(question->options[i]) + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n\n");
        ++result.written;
    }
    result.bytes = out.toUtf8();
    return result;
}

} // namespace exchange::gift
