/*
 * Reads GIFT text into bank questions and writes bank rows as GIFT. Reading has two stages: read
 * cuts the text into blocks at empty and $CATEGORY: lines, then readEach gives each block to its
 * own QuestionParser, possibly on several threads. A parser peels off the name and the format tag,
 * finds the answer block and splits it into options, searching for control characters in the still
 * escaped text; plainOf removes the escapes last. Blocks and options are views, so the strings
 * behind them must outlive the parsing. Writing escapes the same characters the reader unescapes.
 */
#include "course/exchange/Gift.h"

#include "course/exchange/Parallel.h"
#include "course/exchange/PlainText.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <deque>

namespace exchange::gift {

namespace {

// Moodle means that the format is guessed: plainOf treats such a text as HTML if it looks like
// HTML. Markdown gets the same treatment as Plain.
enum class TextFormat { Moodle, Html, Plain, Markdown };

// The characters GIFT gives a meaning: a backslash before one makes it stand for itself.
bool isSpecial(QChar character) {
    switch (character.unicode()) {
    case u'~':
    case u'=':
    case u'#':
    case u'{':
    case u'}':
    case u':':
    case u'\\':
        return true;
    default:
        return false;
    }
}

// The position of the first of the characters at or after from that no backslash escapes; -1 if none.
qsizetype findUnescaped(QStringView text, QStringView characters, qsizetype from = 0) {
    const char16_t* data = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = data[i];
        // Skips the escaped character as well. In "a\}b}" the brace at 2 is passed over and 4 is
        // returned. The search must not start on the second half of an escape, or that character
        // would count as unescaped.
        if (c == u'\\') {
            ++i;
        } else {
            for (const QChar wanted : characters) {
                if (wanted.unicode() == c) {
                    return i;
                }
            }
        }
    }
    return -1;
}

// The same search for a whole string such as "::" or "->". The string sought must not be empty,
// since its first character is compared before the rest.
qsizetype findUnescapedText(QStringView text, QStringView what, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\')) {
            ++i;
        } else if (text[i] == what[0] && text.mid(i).startsWith(what)) {
            return i;
        }
    }
    return -1;
}

QString unescaped(QStringView text) {
    qsizetype backslash = text.indexOf(QLatin1Char('\\'));
    if (backslash < 0) {
        return text.toString();
    }
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    // Each pass copies the text before a backslash and then handles the pair. "\=" becomes "=",
    // "\n" a line break, and an unknown pair such as "\x" stays as it is. Because done moves past
    // both characters, "\\n" gives a backslash and an n, not a line break. A lone backslash at the
    // end is copied by the last append.
    for (; backslash >= 0 && backslash + 1 < text.size(); backslash = text.indexOf(QLatin1Char('\\'), done)) {
        out += text.mid(done, backslash - done);
        const QChar next = text[backslash + 1];
        if (isSpecial(next)) {
            out += next;
        } else if (next == u'n') {
            out += QLatin1Char('\n');
        } else {
            out += text.mid(backslash, 2);
        }
        done = backslash + 2;
    }
    out += text.mid(done);
    return out;
}

PlainText plainOf(QStringView raw, TextFormat format) {
    // Escapes go before the HTML conversion, because markup inside GIFT has its own '=' and '#'
    // escaped and would not be read as markup otherwise.
    const QString text = unescaped(raw);
    if (format == TextFormat::Html || (format == TextFormat::Moodle && looksLikeHtml(text))) {
        return htmlToText(text);
    }
    return {tidyLines(text), false, false};
}

// The format a text names at its start ([html], [plain], [markdown], [moodle]), taken off the text;
// otherwise the format it inherits.
TextFormat takeFormatTag(QStringView& text, TextFormat inherited) {
    if (!text.startsWith(QLatin1Char('['))) {
        return inherited;
    }
    static const std::pair<const char*, TextFormat> tags[] = {{"[html]", TextFormat::Html},
                                                              {"[plain]", TextFormat::Plain},
                                                              {"[markdown]", TextFormat::Markdown},
                                                              {"[moodle]", TextFormat::Moodle}};
    // An unknown word in brackets is left in place, as it may be part of the question.
    for (const auto& [tag, tagFormat] : tags) {
        if (text.startsWith(QLatin1String(tag), Qt::CaseInsensitive)) {
            text = text.mid(qsizetype(qstrlen(tag)));
            return tagFormat;
        }
    }
    return inherited;
}

// One answer as split from the block. An absent weight means that the sign decides, '=' for right
// and '~' for wrong. raw still has its escapes and points into the block.
struct Option {
    bool right = false;
    std::optional<double> weight;
    TextFormat format = TextFormat::Moodle;
    QStringView raw;
};

// Parses one block and is used for one parse() call, because the steps consume rest from the
// front. The name and leftBehind gathered on the way go into the result, including a skip, which
// carries the name if it was already taken.
class QuestionParser {
public:
    QuestionParser(QStringView block, qint64 firstLine)
        : rest(block.trimmed())
        , line(firstLine) {}

    ReadQuestion parse() {
        // The name has to go first: in "::Name::[html]Text {" the tag stands at the start only
        // after the name is removed.
        takeName();
        takeFormat();
        const qsizetype open = findUnescaped(rest, u"{");
        if (open < 0) {
            return skip(QStringLiteral("описание без ответов (нет блока {…})"));
        }
        const qsizetype close = findUnescaped(rest, u"}", open + 1);
        if (close < 0) {
            return skip(QStringLiteral("блок ответов не закрыт скобкой }"));
        }
        const QStringView before = rest.left(open);
        const QStringView answers = rest.mid(open + 1, close - open - 1);
        const QStringView after = rest.mid(close + 1);
        // Text after the block makes it a missing-word question: "The sky is {=blue ~red} today."
        // is stored as "The sky is _____ today."
        const bool missingWord = !after.trimmed().isEmpty();
        if (missingWord && findUnescaped(after, u"{") >= 0) {
            return skip(QStringLiteral("несколько блоков ответов в одном вопросе"));
        }
        // The two halves are joined before conversion, so that an HTML tag opened before the gap
        // and closed after it is seen as one piece.
        const PlainText text = missingWord
                                   ? plainOf(before.toString() + missingWordGap + after.toString(), format)
                                   : plainOf(before, format);
        leftBehind.note(text);
        return answerBlock(answers, text.text);
    }

private:
    void takeName() {
        if (!rest.startsWith(u"::")) {
            return;
        }
        const qsizetype end = findUnescapedText(rest, u"::", 2);
        // Without a closing "::" nothing is taken off, and the colons stay in the question's text.
        if (end < 0) {
            return;
        }
        name = unescaped(rest.mid(2, end - 2)).simplified();
        rest = rest.mid(end + 2).trimmed();
    }

    void takeFormat() { format = takeFormatTag(rest, format); }

    ReadQuestion skip(const QString& reason) const { return skippedQuestion(placeOf(line, name), reason); }

    static bool isVerdict(QStringView verdict, std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (verdict.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    ReadQuestion answerBlock(QStringView block, const QString& text) {
        const QStringView trimmed = block.trimmed();
        if (trimmed.isEmpty()) {
            return skip(QStringLiteral("эссе (пустой блок ответов)"));
        }
        if (trimmed.startsWith(QLatin1Char('#'))) {
            return skip(QStringLiteral("числовой ответ"));
        }
        // Without a sign in front the block can only be a true/false verdict, perhaps with
        // feedback: "T#Well done" is cut to "T". The options are given in a fixed order, so true
        // is position 0 and false is position 1.
        if (trimmed[0] != QLatin1Char('=') && trimmed[0] != QLatin1Char('~')) {
            const qsizetype feedback = findUnescaped(trimmed, u"#");
            const QStringView verdict = (feedback < 0 ? trimmed : trimmed.left(feedback)).trimmed();
            if (isVerdict(verdict, {"T", "TRUE"})) {
                return finish(text, {trueOption, falseOption}, {0});
            }
            if (isVerdict(verdict, {"F", "FALSE"})) {
                return finish(text, {trueOption, falseOption}, {1});
            }
            return skip(QStringLiteral("блок ответов не начинается с = или ~"));
        }
        std::vector<Option> options;
        // at stands on a '=' or '~' on each pass. For "=4 ~5" the first pass has next at 3 and
        // takes "4 "; the second finds no further sign, where length -1 takes the rest, and at =
        // -1 ends the loop.
        for (qsizetype at = 0; at >= 0 && at < trimmed.size();) {
            const qsizetype next = findUnescaped(trimmed, u"=~", at + 1);
            Option option;
            option.right = trimmed[at] == QLatin1Char('=');
            QStringView raw = trimmed.mid(at + 1, next < 0 ? -1 : next - at - 1);
            // "~=right" is written for "=right": Moodle reads the '~' as an empty option before it and
            // drops it.
            if (!option.right && raw.trimmed().isEmpty() && next >= 0 && trimmed[next] == QLatin1Char('=')) {
                at = next;
                continue;
            }
            // Feedback after '#' is cut off before the weight and the text are looked at.
            if (const qsizetype hash = findUnescaped(raw, u"#"); hash >= 0) {
                raw = raw.left(hash);
            }
            raw = raw.trimmed();
            // "%100%Paris" gives weight 100 and leaves "Paris". With no second '%' or no number
            // between them ok stays false and the question is skipped.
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
            if (option.right && findUnescapedText(raw, u"->") >= 0) {
                return skip(QStringLiteral("вопрос на соответствие"));
            }
            // Comes after the weight, because a tag may follow it. An option without a tag takes
            // the question's format.
            option.format = takeFormatTag(raw, format);
            option.raw = raw.trimmed();
            options.push_back(option);
            at = next;
        }
        // This test goes by the signs, not the weights: "~%100%a ~b" passes as a choice question
        // and has its right option picked out below, while "=a =b" is a short answer.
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
            // A weight is the whole mark or none: 100 marks a right option, 0 a wrong one.
            const bool right = option.weight ? *option.weight == 100 : option.right;
            if (option.weight && *option.weight != 100 && *option.weight != 0) {
                return skip(QStringLiteral("частичные баллы или несколько правильных ответов"));
            }
            const PlainText converted = plainOf(option.raw, option.format);
            leftBehind.note(converted);
            // Checked here so that the report names the picture or sound; bankQuestionFrom would
            // just call the option empty.
            if (converted.onlyPictureOrMedia()) {
                return skip(onlyPictureOption);
            }
            if (right) {
                // Taken before the append below, so it is the position this option is about to
                // get.
                rights.push_back(int(texts.size()));
            }
            texts << converted.text;
        }
        return finish(text, texts, rights);
    }

    ReadQuestion finish(const QString& text, const QStringList& options,
                        const std::vector<int>& rights) const {
        return bankQuestionFrom(placeOf(line, name), text, options, rights, leftBehind);
    }

    QStringView rest;
    qint64 line;
    QString name;
    TextFormat format = TextFormat::Moodle;
    LeftBehind leftBehind;
};

} // namespace

namespace {

struct Block {
    QStringView text;
    qint64 line = 0;
};

// The questions of a large file are read on several cores: each is read apart from the others.
void readEach(const std::vector<Block>& blocks, ReadQuestions& questions, ReadProgress* progress) {
    // Sized before the work is shared out, so each index writes to its own slot: no lock is needed
    // and the questions keep the order of the file.
    questions.resize(blocks.size());
    std::atomic<qint64> done = 0;
    forEachShare(blocks.size(), 2000, [&](size_t from, size_t to) {
        constexpr size_t step = 256;
        for (size_t i = from; i < to; ++i) {
            if ((i - from) % step == 0) {
                // The count is shared by all shares, hence atomic, and is raised as a step begins.
                // A share of 600 blocks adds 256, 256 and then 88.
                reach(progress, done += qint64(std::min(step, to - i)), qint64(blocks.size()));
            }
            questions[i] = QuestionParser(blocks[i].text, blocks[i].line).parse();
        }
    });
}

} // namespace

ReadQuestions read(const QString& text, ReadProgress* progress) {
    // A question is the lines between empty ones, read where it stands in the text; only one with a
    // comment line inside is put together anew without it.
    std::vector<Block> blocks;
    // Owns the blocks that had a comment removed. Adding to the end of a deque does not move the
    // strings already there, so the views in blocks stay valid; it has to live until readEach is
    // done.
    std::deque<QString> assembledBlocks;
    qsizetype blockStart = -1;
    qsizetype blockEnd = 0;
    qint64 blockLine = 0;
    QString assembled;
    bool interrupted = false;
    // Ends the open block, if there is one, and resets the state for the next. blockEnd excludes
    // the line break after the last line.
    const auto flush = [&] {
        if (blockStart >= 0) {
            if (interrupted) {
                assembledBlocks.push_back(assembled);
                blocks.push_back({QStringView(assembledBlocks.back()), blockLine});
            } else {
                blocks.push_back({QStringView(text).mid(blockStart, blockEnd - blockStart), blockLine});
            }
        }
        blockStart = -1;
        interrupted = false;
        assembled.clear();
    };
    qint64 number = 0;
    // The bound is inclusive so that a last line without a line break is handled like the others.
    // After it start becomes size + 1 and the loop ends.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            end = text.size();
        }
        ++number;
        const QStringView line = QStringView(text).mid(start, end - start);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u"//")) {
            // A comment line does not end a question: "a", "//x", "b" gives "a" and "b" on
            // adjoining lines. The first one copies what was read so far, and later lines are
            // appended to that copy.
            if (blockStart >= 0 && !interrupted) {
                interrupted = true;
                assembled = QStringView(text).mid(blockStart, blockEnd - blockStart).toString();
            }
        } else if (trimmed.isEmpty() || trimmed.startsWith(u"$CATEGORY:")) {
            // An empty line ends the block even between braces; the part before it is then skipped
            // as unclosed.
            flush();
        } else if (blockStart < 0) {
            blockStart = start;
            blockEnd = end;
            blockLine = number;
        } else {
            blockEnd = end;
            if (interrupted) {
                assembled += QLatin1Char('\n');
                assembled += line;
            }
        }
        start = end + 1;
    }
    flush();
    ReadQuestions questions;
    readEach(blocks, questions, progress);
    return questions;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isSpecial(c)) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == u'\n') {
            // Written as a backslash and an n, so an empty line within a text cannot split the
            // question when it is read back.
            out += QStringLiteral("\\n");
        } else if (c != u'\r') {
            out += c;
        }
    }
    return out;
}

ExportResult write(const std::vector<BankRow>& rows) {
    ExportResult result;
    QString out;
    writeEach(rows, result, [&out](const ExportQuestion& question) {
        // [plain] keeps the reader from guessing, so "<b>" in a text is not taken for markup; the
        // options inherit it. Both values go in with a single arg call, so a "%2" inside the name
        // is not replaced.
        out += QStringLiteral("::%1::[plain]%2 {\n")
                   .arg(escaped(nameFrom(question.text)), escaped(question.text));
        for (qsizetype i = 0; i < question.options.size(); ++i) {
            out += (i == question.right ? QStringLiteral("\t=") : QStringLiteral("\t~")) +
                   escaped(question.options[i]) + QLatin1Char('\n');
        }
        out += QStringLiteral("}\n\n");
        // GIFT refuses nothing that exportable lets through, so the reason is empty for every
        // question.
        return QString();
    });
    result.bytes = out.toUtf8();
    return result;
}

} // namespace exchange::gift
