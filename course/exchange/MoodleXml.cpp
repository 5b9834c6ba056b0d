/*
 * Reads question XML into bank questions and writes bank rows out in the same format. On reading,
 * the whole text is scanned for refused constructs before a stream reader parses it; each question
 * is then gathered raw and converted only once its end tag is reached. The reading methods share
 * one cursor, so each must leave it on the end tag of the element it was called for, or the loops
 * above it lose their place. A fault of the file throws Error and yields nothing, while a question
 * that cannot be carried over becomes a skipped entry with its place and reason.
 */
#include "course/exchange/MoodleXml.h"

#include "core/Error.h"
#include "course/exchange/PlainText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace exchange::moodle {

namespace {

// Content as it stood in the file, with its declared format beside it; nothing is converted until
// plainOf, so markup is still in text here.
struct Text {
    QString text;
    QString format;
    bool hadFile = false;
};

// The fraction stays a string so that a skip reason can quote it just as the file wrote it;
// convert does the parsing.
struct Answer {
    Text text;
    QString fraction;
};

// Child elements may come in any order, so they are only collected here and judged together in
// convert. An element that was absent leaves its string empty, which convert must tell apart from
// a stated value.
struct Question {
    qint64 line = 0;
    QString type;
    QString name;
    Text text;
    QString single;
    bool hadImage = false; // the picture of Moodle's older files, <image> and <image_base64>
    std::vector<Answer> answers;
};

// Only plain_text and markdown keep '<' and '&' as written; a missing or other format goes through
// the HTML conversion. Thus text holding &lt; after XML decoding becomes '<' as HTML but stays
// &lt; as plain_text.
PlainText plainOf(const Text& text) {
    const QString format = text.format.isEmpty() ? QStringLiteral("moodle_auto_format") : text.format;
    PlainText converted;
    if (format == QStringLiteral("plain_text") || format == QStringLiteral("markdown")) {
        converted.text = tidyLines(text.text);
    } else {
        converted = htmlToText(text.text);
    }
    converted.hadMedia = converted.hadMedia || text.hadFile;
    return converted;
}

// Built here and thrown by the callers, so that the scan before parsing and the token loop refuse
// with the same words.
Error declaredTypeRefused() {
    return Error(QStringLiteral("в нём объявлен тип документа или сущности (<!DOCTYPE>), "
                                "а файлы вопросов Moodle их не содержат"));
}

// The most attributes an element may have. QXmlStreamReader compares each attribute of an element
// with every one before it, so that an element of many thousands takes minutes; Moodle writes one or
// two.
constexpr int maxAttributes = 64;

// Refuses the text when a start tag in it has more attributes than that: counted as the '=' outside
// quoted values, before the XML reader parses the tag. Comments, CDATA sections and processing
// instructions hold no attributes and are passed over. A document type is refused here too, before
// the XML reader parses its declarations, which take as long for as many attributes.
void refuseCrowdedElements(QStringView text) {
    const qsizetype size = text.size();
    // Gives the position just past the closing marker, or the end of the text when the marker is
    // missing. The latter ends the scan and leaves the unclosed construct for the XML reader to
    // report.
    const auto after = [&](qsizetype from, QStringView end) {
        const qsizetype found = text.indexOf(end, from);
        return found < 0 ? size : found + end.size();
    };
    // Every branch that goes on moves at beyond the '<' it started from, so the loop always ends.
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0 && at < size;
         at = text.indexOf(QLatin1Char('<'), at)) {
        const QStringView rest = text.mid(at);
        if (rest.startsWith(u"<!--")) {
            // The search starts after the four opening characters, so that the opening dashes
            // cannot also serve as the closing ones.
            at = after(at + 4, u"-->");
            continue;
        }
        if (rest.startsWith(u"<![CDATA[")) {
            at = after(at + 9, u"]]>");
            continue;
        }
        if (rest.startsWith(u"<?")) {
            at = after(at + 2, u"?>");
            continue;
        }
        if (rest.startsWith(u"<!DOCTYPE")) {
            throw declaredTypeRefused();
        }
        // End tags come this way too, and count nothing as long as they hold no '='.
        int attributes = 0;
        QChar quote;
        qsizetype i = at + 1;
        for (; i < size; ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                // Only the quote that opened a value closes it. In title="a='b' > c" the inner
                // '=', the apostrophes and the '>' are all passed over, and the tag counts one
                // attribute.
                if (c == quote) {
                    quote = QChar();
                }
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
                // Stopping at '<' as well leaves i on it, so the next round takes it as a new tag
                // with a count starting from zero.
                break;
            } else if (c == QLatin1Char('=') && ++attributes > maxAttributes) {
                // Sixty-four attributes pass and the 65th lands here. The line number is worked
                // out only now, from the line ends before the tag, so that files which pass do not
                // pay for counting.
                const qint64 line = text.left(at).count(QLatin1Char('\n')) + 1;
                throw Error(QStringLiteral("в строке %1 у элемента больше %2 атрибутов, а в файлах вопросов "
                                           "Moodle их не больше нескольких")
                                .arg(line)
                                .arg(maxAttributes));
            }
        }
        at = i;
    }
}

// Good for one read() only: the cursor does not rewind, and a second call would find no quiz
// element and throw.
class Reader {
public:
    Reader(const QString& text, ReadProgress* watcher)
        : xml(text)
        , progress(watcher)
        , size(text.size()) {}

    // Sees only the root and its direct children, because each child is consumed whole by
    // readQuestion or skipCurrentElement before the loop asks for the next token.
    ReadQuestions read() {
        bool quiz = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // Has to stand before the StartElement test, which would pass these tokens over in
            // silence.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
                throw declaredTypeRefused();
            }
            if (token != QXmlStreamReader::StartElement) {
                continue;
            }
            // The first start tag must be the root; from then on quiz stays true and further start
            // tags are its children.
            if (!quiz) {
                if (xml.name() != QStringLiteral("quiz")) {
                    throw Error(QStringLiteral("это не файл вопросов Moodle XML: нет элемента <quiz>"));
                }
                quiz = true;
                continue;
            }
            if (xml.name() == QStringLiteral("question")) {
                // Progress is reported before the question is parsed, as the reader's offset
                // against the length of the text.
                reach(progress, xml.characterOffset(), size);
                readQuestion();
            } else {
                xml.skipCurrentElement();
            }
        }
        // atEnd() is also true after a parse error, so a broken file leaves the loop just like a
        // complete one. Without this test the questions before the fault would be returned as if
        // they were the whole file.
        if (xml.hasError()) {
            throw Error(QStringLiteral("файл XML повреждён (строка %1: %2)")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
        }
        if (!quiz) {
            throw Error(QStringLiteral("это не файл вопросов Moodle XML: нет элемента <quiz>"));
        }
        return questions;
    }

private:
    // The text of the element that just started, with the text of every element inside it.
    QString elementText() {
        QString text;
        // The element is already open, hence 1. For a text "a", a nested element with "b", then
        // "c", the depth goes 1, 2, 1, 0 and the result is "abc", with the cursor on the outer end
        // tag.
        int depth = 1;
        // The atEnd() test stops the loop on malformed input, where the depth may never reach 0;
        // the partial text is harmless, since read() throws for the whole file.
        while (depth > 0 && !xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::Characters) {
                // CDATA sections arrive as Characters too, so markup in CDATA and markup written
                // with escaped brackets give the same string.
                text += xml.text();
            }
        }
        return text;
    }

    // An element holding <text> and maybe <file> (a name, a question text, an answer).
    Text readText() {
        Text text;
        // Attributes belong to the current token, so they must be fetched before the loop moves
        // the cursor to a child.
        text.format = xml.attributes().value(QStringLiteral("format")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QStringLiteral("text")) {
                text.text = elementText();
            } else {
                if (xml.name() == QStringLiteral("file")) {
                    text.hadFile = true;
                }
                // Drops the content of files, and also an answer's feedback, whose own text
                // element would otherwise overwrite the answer's.
                xml.skipCurrentElement();
            }
        }
        return text;
    }

    void readQuestion() {
        Question question;
        question.line = xml.lineNumber();
        question.type = xml.attributes().value(QStringLiteral("type")).toString();
        while (xml.readNextStartElement()) {
            // A view into the reader's data, good only until the cursor moves; it is compared to
            // choose a branch and not used after that branch has read on.
            const QStringView name = xml.name();
            if (name == QStringLiteral("name")) {
                question.name = readText().text.simplified();
            } else if (name == QStringLiteral("questiontext")) {
                question.text = readText();
            } else if (name == QStringLiteral("answer")) {
                Answer answer;
                // Taken before readText(), which moves on to the children and so loses the
                // answer's attributes.
                answer.fraction = xml.attributes().value(QStringLiteral("fraction")).toString();
                answer.text = readText();
                question.answers.push_back(answer);
            } else if (name == QStringLiteral("single")) {
                question.single = elementText().trimmed();
            } else if (name == QStringLiteral("image") || name == QStringLiteral("image_base64")) {
                // elementText() must be the left operand: it consumes the element. With hadImage
                // first, a second picture would short-circuit the call and leave the cursor inside
                // the element. An empty element does not count as a picture.
                question.hadImage = !elementText().trimmed().isEmpty() || question.hadImage;
            } else {
                xml.skipCurrentElement();
            }
        }
        // After an error the question may be cut short, and read() will throw anyway. A category
        // entry only names a category, so it is dropped without being listed as skipped.
        if (xml.hasError() || question.type == QStringLiteral("category")) {
            return;
        }
        questions.push_back(convert(question));
    }

    // Returns at the first obstacle, so a skipped question carries one reason: its type first,
    // then unreadable fractions, then what is particular to the type.
    static ReadQuestion convert(const Question& question) {
        const QString where = placeOf(question.line, question.name);
        const auto skip = [&where](const QString& reason) { return skippedQuestion(where, reason); };
        const QString& type = question.type;
        if (type != QStringLiteral("multichoice") && type != QStringLiteral("truefalse")) {
            return skip(otherType(type));
        }
        const PlainText text = plainOf(question.text);
        LeftBehind leftBehind;
        leftBehind.note(text);
        leftBehind.pictures = leftBehind.pictures || question.hadImage;
        std::vector<double> fractions;
        for (const Answer& answer : question.answers) {
            bool ok = false;
            // A missing attribute is an empty string, fails to parse and skips the question.
            // Parsing expects a decimal point whatever the locale. fractions keeps the same
            // indexes as answers, on which the loops below rely.
            const double fraction = answer.fraction.trimmed().toDouble(&ok);
            if (!ok) {
                return skip(QStringLiteral("непонятная доля балла «%1»").arg(answer.fraction.left(12)));
            }
            fractions.push_back(fraction);
        }
        // The tolerance accepts "100", "100.00000" and 99.9999999 as full marks, while 99.999
        // counts as partial.
        const auto full = [](double fraction) { return std::abs(fraction - 100) < 1e-6; };
        const auto none = [](double fraction) { return std::abs(fraction) < 1e-6; };
        QStringList options;
        std::vector<int> rights;
        if (type == QStringLiteral("truefalse")) {
            // The options have a fixed order whatever order the file lists its answers in, so a
            // right answer is found by its wording: "false" at 100 gives index 1 even when it
            // comes first.
            options = QStringList{trueOption, falseOption};
            for (size_t i = 0; i < question.answers.size(); ++i) {
                if (full(fractions[i])) {
                    const QString said = plainOf(question.answers[i].text).text.toLower();
                    rights.push_back(said == QStringLiteral("false") || said == falseOption.toLower() ? 1
                                                                                                      : 0);
                }
            }
        } else {
            const QString single = question.single.toLower();
            // Only a stated "false" or "0" means several choices; an absent element passes.
            if (single == QStringLiteral("false") || single == QStringLiteral("0")) {
                return skip(QStringLiteral("можно выбрать несколько ответов"));
            }
            // Runs before any option is converted, so partial marks are the reason given even if
            // an option is also just a picture. Negative marks such as -50 are neither full nor
            // none and count as partial.
            for (size_t i = 0; i < question.answers.size(); ++i) {
                if (!full(fractions[i]) && !none(fractions[i])) {
                    return skip(QStringLiteral("частичные баллы (%1%)").arg(question.answers[i].fraction));
                }
            }
            for (size_t i = 0; i < question.answers.size(); ++i) {
                const PlainText answer = plainOf(question.answers[i].text);
                leftBehind.note(answer);
                if (answer.onlyPictureOrMedia()) {
                    return skip(onlyPictureOption);
                }
                if (full(fractions[i])) {
                    // The size before the option is appended is the index it will get: fractions
                    // 0, 100, 0 give rights = {1}.
                    rights.push_back(int(options.size()));
                }
                options << answer.text;
            }
        }
        // rights goes on as found: it may be empty or hold several indexes.
        return bankQuestionFrom(where, text.text, options, rights, leftBehind);
    }

    // Types in the table get a readable title beside the raw name; others, an empty type included,
    // are reported by the raw name alone.
    static QString otherType(const QString& type) {
        static const std::pair<const char*, const char*> known[] = {
            {"shortanswer", "короткий ответ"},
            {"numerical", "числовой ответ"},
            {"matching", "вопрос на соответствие"},
            {"essay", "эссе"},
            {"description", "описание без ответов"},
            {"cloze", "вопрос с вложенными ответами (cloze)"},
            {"multianswer", "вопрос с вложенными ответами (cloze)"},
            {"calculated", "вычисляемый вопрос"},
            {"ddwtos", "перетаскивание в текст"},
            {"gapselect", "выбор пропущенных слов"},
        };
        for (const auto& [name, title] : known) {
            if (type == QLatin1String(name)) {
                return QStringLiteral("тип вопроса «%1» (%2) не переносится")
                    .arg(type, QString::fromUtf8(title));
            }
        }
        return QStringLiteral("тип вопроса «%1» не переносится").arg(type);
    }

    QXmlStreamReader xml;
    ReadProgress* progress;
    qint64 size;
    ReadQuestions questions;
};

} // namespace

ReadQuestions read(const QString& text, ReadProgress* progress) {
    // Must come before the Reader starts parsing, because the cost it guards against arises inside
    // the parser.
    refuseCrowdedElements(text);
    return Reader(text, progress).read();
}

ExportResult write(const std::vector<BankRow>& rows) {
    ExportResult result;
    // The writer keeps a pointer to result.bytes, so result has to stay in place until the
    // document is finished.
    QXmlStreamWriter xml(&result.bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    // Opens and closes its element itself, so calls can follow one another at the same level. An
    // empty format leaves the attribute out, as for the name.
    const auto textElement = [&xml](const QString& element, const QString& format, const QString& text) {
        xml.writeStartElement(element);
        if (!format.isEmpty()) {
            xml.writeAttribute(QStringLiteral("format"), format);
        }
        xml.writeTextElement(QStringLiteral("text"), text);
        xml.writeEndElement();
    };
    const QString plain = QStringLiteral("plain_text");
    writeEach(rows, result, [&](const ExportQuestion& question) {
        xml.writeStartElement(QStringLiteral("question"));
        // Every question goes out as multichoice, so one that was read as truefalse comes back as
        // a choice between its two options.
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        textElement(QStringLiteral("name"), {}, nameFrom(question.text));
        textElement(QStringLiteral("questiontext"), plain, question.text);
        textElement(QStringLiteral("generalfeedback"), plain, {});
        xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        // Together with fractions of only 100 and 0, this is what convert accepts, so exported
        // questions pass its tests for multiple choice and partial marks.
        xml.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        for (qsizetype i = 0; i < question.options.size(); ++i) {
            xml.writeStartElement(QStringLiteral("answer"));
            xml.writeAttribute(QStringLiteral("fraction"),
                               i == question.right ? QStringLiteral("100") : QStringLiteral("0"));
            // Written by hand rather than through textElement, since the answer also needs its
            // fraction and must stay open for the feedback inside it.
            xml.writeAttribute(QStringLiteral("format"), plain);
            xml.writeTextElement(QStringLiteral("text"), question.options[i]);
            textElement(QStringLiteral("feedback"), plain, {});
            xml.writeEndElement();
        }
        xml.writeEndElement();
        return QString();
    });
    xml.writeEndElement();
    xml.writeEndDocument();
    return result;
}

} // namespace exchange::moodle
