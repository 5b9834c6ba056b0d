// What each reader makes of one question: the bank row it becomes, or the reason it is skipped, and
// where the report says it stands.
#include "core/Error.h"
#include "course/exchange/Aiken.h"
#include "course/exchange/Gift.h"
#include "course/exchange/MoodleXml.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// One question for a reader and what must come of it. A case describes either a bank question or a
// skip, and skipReason decides which: when it is filled, check does not look at text, answers,
// right and notes. The defaults let a table row stop after the last field it needs.
struct Case {
    const char* title;
    // Source text for the reader: GIFT or Aiken text as written, or a whole Moodle document.
    QString input;
    // A bank question: text, answers A.., right letter; or empty text and the reason's start.
    QString text;
    // Only the options in use are listed; check expects the remaining places up to five to be
    // empty.
    QStringList answers;
    // The letter from A to E, or 0 in cases that are skipped, where it is not compared.
    char right = 0;
    // Matched as a beginning, so a case may leave out a changing tail such as the length in
    // brackets.
    QString skipReason = {};
    // Left empty, the place is not checked at all.
    QString where = {};
    // Unlike the place, an empty list here is a demand: a question that is accepted must then
    // carry no notes.
    QStringList notes = {};
};

// Compares the single question a reader returned with its case. The place is checked first because
// skipped questions have one as well; after that a skip and an accepted question go separate ways.
void check(const Case& c, const ReadQuestions& read) {
    // The title is added to each failure below. The tables run through one loop, so the line
    // number alone would not tell the cases apart.
    SCOPED_TRACE(c.title);
    // Fatal, because front() on an empty list is undefined. It also makes sure that one question
    // is not split into two, for example at a line break inside its text.
    ASSERT_EQ(read.size(), 1u);
    const ReadQuestion& question = read.front();
    if (!c.where.isEmpty()) {
        EXPECT_EQ(question.where, c.where);
    }
    if (!c.skipReason.isEmpty()) {
        // A skipped question must have no bank row at all, not a half-filled one next to its
        // reason.
        EXPECT_FALSE(question.question.has_value());
        EXPECT_TRUE(question.skipReason.startsWith(c.skipReason)) << question.skipReason.toStdString();
        return;
    }
    // Fatal as well, since the lines below read through the optional. On failure the reader's
    // reason is printed, which tells why the question was turned down.
    ASSERT_TRUE(question.question.has_value()) << question.skipReason.toStdString();
    EXPECT_EQ(question.question->text, c.text);
    for (int i = 0; i < 5; ++i) {
        // value(i) gives an empty string past the end of the list. With three answers in the case,
        // places 3 and 4 must be empty, so an option too many is caught as well as a missing one.
        EXPECT_EQ(question.question->answers[size_t(i)], c.answers.value(i)) << "answer " << i;
    }
    EXPECT_EQ(question.question->right, QLatin1Char(c.right));
    EXPECT_EQ(question.notes, c.notes);
}

// One character more than the 255 that an answer or a question may have, so it tests the limit
// from just above; the messages quote the 256.
const QString longText = QString(256, QLatin1Char('x'));

// Reads each GIFT question alone. The expected row shows what has to be stripped (names, comments,
// feedback, tags, escapes) and the skips show which reason wins when several could apply: a block
// with a single right answer is reported as a short answer, not as having too few options, and
// percentages are reported as partial credit, not as a missing right answer.
TEST(GiftReaderTest, EachKindOfQuestion) {
    const std::vector<Case> cases = {
        {"multiple choice with name, comment and feedback",
         QStringLiteral(
             "// комментарий\n::Байт::Сколько бит в байте?{\n~2#нет\n=8#да\n~16\n####общий отзыв\n}"),
         QStringLiteral("Сколько бит в байте?"),
         {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("16")},
         'B',
         {},
         QStringLiteral("строка 2 («Байт»)")},
        {"true",
         QStringLiteral("Земля круглая.{T}"),
         QStringLiteral("Земля круглая."),
         {QStringLiteral("Верно"), QStringLiteral("Неверно")},
         'A'},
        {"false with feedback",
         QStringLiteral("Земля плоская.{FALSE#увы}"),
         QStringLiteral("Земля плоская."),
         {QStringLiteral("Верно"), QStringLiteral("Неверно")},
         'B'},
        {"missing word",
         QStringLiteral("Москва — столица {=России ~Франции}."),
         QStringLiteral("Москва — столица _____."),
         {QStringLiteral("России"), QStringLiteral("Франции")},
         'A'},
        {"escapes",
         QStringLiteral("Что значат \\~ \\= \\# \\{ \\} \\: \\\\?\\nВторая строка{=a\\=b ~c\\~d ~e\\#f}"),
         QStringLiteral("Что значат ~ = # { } : \\?\nВторая строка"),
         {QStringLiteral("a=b"), QStringLiteral("c~d"), QStringLiteral("e#f")},
         'A'},
        {"html to text",
         QStringLiteral("[html]<p>Сколько <b>бит</b> в&nbsp;байте?</p><p>&laquo;Один&raquo; &amp; всё</p>{=8 "
                        "~<i>2</i>}"),
         QStringLiteral("Сколько бит в байте?\n«Один» & всё"),
         {QStringLiteral("8"), QStringLiteral("2")},
         'A'},
        {"plain text keeps tags",
         QStringLiteral("[plain]Что значит <b>?{=жирный ~курсив}"),
         QStringLiteral("Что значит <b>?"),
         {QStringLiteral("жирный"), QStringLiteral("курсив")},
         'A'},
        {"picture left out with a note",
         QStringLiteral("Что на схеме?<img src=\"a.png\">{=ЦП ~ОЗУ}"),
         QStringLiteral("Что на схеме?"),
         {QStringLiteral("ЦП"), QStringLiteral("ОЗУ")},
         'A',
         {},
         {},
         {QStringLiteral("картинки не перенесены")}},
        {"answers only pictures",
         QStringLiteral("Флаг России?{=<img src\\=\"ru.png\"> ~<img src\\=\"fr.png\">}"),
         {},
         {},
         0,
         QStringLiteral("вариант ответа — только картинка")},
        {"six options",
         QStringLiteral("Q{=1 ~2 ~3 ~4 ~5 ~6}"),
         {},
         {},
         0,
         QStringLiteral("больше пяти вариантов ответа (6)")},
        {"partial credit",
         QStringLiteral("Q{~%50%a ~%50%b ~c}"),
         {},
         {},
         0,
         QStringLiteral("частичные баллы")},
        {"no right answer", QStringLiteral("Q{~a ~b}"), {}, {}, 0, QStringLiteral("нет правильного ответа")},
        {"two right answers",
         QStringLiteral("Q{=a =b ~c}"),
         {},
         {},
         0,
         QStringLiteral("больше одного правильного")},
        {"short answer",
         QStringLiteral("Столица Франции?{=Париж =Paris}"),
         {},
         {},
         0,
         QStringLiteral("короткий ответ")},
        {"one right answer alone",
         QStringLiteral("Столица Франции?{=Париж}"),
         {},
         {},
         0,
         QStringLiteral("короткий ответ")},
        {"numerical",
         QStringLiteral("Сколько будет 2+2?{#4:0}"),
         {},
         {},
         0,
         QStringLiteral("числовой ответ")},
        {"matching",
         QStringLiteral("Сопоставьте.{=кот -> мяу =пёс -> гав}"),
         {},
         {},
         0,
         QStringLiteral("вопрос на соответствие")},
        {"essay", QStringLiteral("Напишите эссе.{}"), {}, {}, 0, QStringLiteral("эссе")},
        {"description",
         QStringLiteral("::Раздел::Это только описание."),
         {},
         {},
         0,
         QStringLiteral("описание без ответов"),
         QStringLiteral("строка 1 («Раздел»)")},
        {"one option", QStringLiteral("Q{=a ~}"), {}, {}, 0, QStringLiteral("пустой вариант ответа B")},
        {"answer over 255",
         QStringLiteral("Q{=a ~") + longText + QStringLiteral("}"),
         {},
         {},
         0,
         QStringLiteral("Ответ B длиннее 255 символов (256)")},
        {"question over 255",
         longText + QStringLiteral("{=a ~b}"),
         {},
         {},
         0,
         QStringLiteral("Вопрос длиннее 255 символов (256)")},
        {"unclosed block", QStringLiteral("Q{=a ~b"), {}, {}, 0, QStringLiteral("блок ответов не закрыт")},
        // As teachers write it for Moodle, which reads the '~' before '=' as an empty option it drops.
        {"right answer written ~=",
         QStringLiteral("Сколько бит в байте?{~=8 ~4 ~16 ~32 ~2}"),
         QStringLiteral("Сколько бит в байте?"),
         {QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("16"), QStringLiteral("32"),
          QStringLiteral("2")},
         'A'},
        {"right answer written ~= among three",
         QStringLiteral("Q{~=a ~b ~c}"),
         QStringLiteral("Q"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         'A'},
        {"right answer written ~ = among others",
         QStringLiteral("Q{~a ~ =b ~c}"),
         QStringLiteral("Q"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         'B'},
        {"an option's own format tag",
         QStringLiteral(
             "[html]Какого цвета небо?{~[plain]<b>красное</b> =[html]<b>синее</b> ~%0%[moodle]зелёное}"),
         QStringLiteral("Какого цвета небо?"),
         {QStringLiteral("<b>красное</b>"), QStringLiteral("синее"), QStringLiteral("зелёное")},
         'B'},
        {"sound linked in the text",
         QStringLiteral("Что звучит? <a href\\=\"https://example.org/la.MP3?x\\=1\">слушать</a>{=ля ~до}"),
         QStringLiteral("Что звучит? слушать"),
         {QStringLiteral("ля"), QStringLiteral("до")},
         'A',
         {},
         {},
         {QStringLiteral("звук, видео и вложенные файлы не перенесены")}},
        {"a plain link is kept without a note",
         QStringLiteral("Что здесь? <a href\\=\"https://example.org/page.html\">страница</a>{=да ~нет}"),
         QStringLiteral("Что здесь? страница"),
         {QStringLiteral("да"), QStringLiteral("нет")},
         'A'},
    };
    // All cases go through the same check, and a case that fails does not stop the others, because
    // a fatal assertion leaves only check.
    for (const Case& c : cases) {
        // Each input is read by a call of its own, so line numbers start at 1 in each case and no
        // format or category carries over from the case before.
        check(c, gift::read(c.input));
    }
}

// Several questions in one text with Windows line ends. Each pair of carriage return and line feed
// must count as one line, or the places reported would run ahead of what an editor shows.
TEST(GiftReaderTest, QuestionsApartByEmptyLinesWithTheirLines) {
    const ReadQuestions read =
        gift::read(QStringLiteral("$CATEGORY: $course$/top\r\n\r\n// c\r\nQ1{=a "
                                  "~b}\r\n\r\n\r\n::N2::Q2\r\n{\r\n=c\r\n~d\r\n}\r\n\r\nQ3{T}"));
    // The category line and the comment must not turn into questions, and two blank lines in a row
    // must not make an empty one between Q1 and N2.
    ASSERT_EQ(read.size(), 3u);
    // The place is the line of the question itself, not of the comment right above it.
    EXPECT_EQ(read[0].where, QStringLiteral("строка 4"));
    // The name in double colons goes into the place in brackets, and the line is the one where the
    // name starts, not the one where the answer block opens.
    EXPECT_EQ(read[1].where, QStringLiteral("строка 7 («N2»)"));
    ASSERT_TRUE(read[1].question.has_value());
    // The answer is followed by a carriage return in the source, which must not end up in the
    // bank.
    EXPECT_EQ(read[1].question->answers[1], QStringLiteral("d"));
    EXPECT_EQ(read[2].where, QStringLiteral("строка 13"));
}

// Aiken has no marks around a question, so much of this table is about telling lines apart: which
// belong to the question, which are options, and which fit neither. Lines before the first option
// join the question text with their line break kept; once options have started, a line that is not
// an option is an error and not a continuation.
TEST(AikenReaderTest, EachKindOfQuestion) {
    const std::vector<Case> cases = {
        {"dots",
         QStringLiteral("Сколько бит в байте?\nA. 2\nB. 8\nC. 16\nANSWER: B"),
         QStringLiteral("Сколько бит в байте?"),
         {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("16")},
         'B',
         {},
         QStringLiteral("строка 1")},
        {"brackets and five options",
         QStringLiteral("Q\nA) 1\nB) 2\nC) 3\nD) 4\nE) 5\nANSWER: E"),
         QStringLiteral("Q"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5")},
         'E'},
        {"question over two lines",
         QStringLiteral("Первая строка\nвторая строка\nA. да\nB. нет\nANSWER: A"),
         QStringLiteral("Первая строка\nвторая строка"),
         {QStringLiteral("да"), QStringLiteral("нет")},
         'A'},
        {"no space after the letter",
         QStringLiteral("Q\nA)Incorrect\nB.x\nC)\tверно\nANSWER: C"),
         QStringLiteral("Q"),
         {QStringLiteral("Incorrect"), QStringLiteral("x"), QStringLiteral("верно")},
         'C'},
        {"no answer line", QStringLiteral("Q\nA. 1\nB. 2"), {}, {}, 0, QStringLiteral("нет строки ANSWER")},
        {"no options", QStringLiteral("Q\nANSWER: A"), {}, {}, 0, QStringLiteral("нет вариантов ответа")},
        {"answer not among options",
         QStringLiteral("Q\nA. 1\nB. 2\nANSWER: D"),
         {},
         {},
         0,
         QStringLiteral("ответ «D» не назван")},
        {"six options",
         QStringLiteral("Q\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nANSWER: A"),
         {},
         {},
         0,
         QStringLiteral("больше пяти вариантов ответа (6)")},
        {"letters out of order",
         QStringLiteral("Q\nA. 1\nC. 2\nANSWER: A"),
         {},
         {},
         0,
         QStringLiteral("строка 3: вариант C")},
        {"stray line among options",
         QStringLiteral("Q\nA. 1\nпродолжение\nB. 2\nANSWER: A"),
         {},
         {},
         0,
         QStringLiteral("строка 3 — не вариант")},
        {"answer over 255",
         QStringLiteral("Q\nA. 1\nB. ") + longText + QStringLiteral("\nANSWER: A"),
         {},
         {},
         0,
         QStringLiteral("Ответ B длиннее 255")},
    };
    for (const Case& c : cases) {
        check(c, aiken::read(c.input));
    }
}

QString moodleQuestion(const QString& type, const QString& inner) {
    // Both places are filled by one arg call, so a percent sign followed by a digit inside the
    // inner XML cannot be taken for a place of its own.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"%1\">"
                          "<name><text>Имя</text></name>%2</question>\n</quiz>")
        .arg(type, inner);
}

// Lets the tables write lists as plain literals. They hold Cyrillic text, so they are decoded as
// UTF-8 explicitly.
QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* text : utf8) {
        list << QString::fromUtf8(text);
    }
    return list;
}

// Builds answer elements from a flat list that alternates fraction and text: 0, 2, 100, 8 makes an
// answer "2" worth nothing and a right answer "8". Each answer also gets a feedback text, which
// must never appear in the bank row. The texts are not escaped here, so markup in them has to be
// written with entities by the caller.
QString answers(const QStringList& fractionsAndTexts) {
    QString xml;
    // Steps by pairs. The bound i + 1 keeps the second index in range, and a fraction left over
    // without its text would be dropped.
    for (qsizetype i = 0; i + 1 < fractionsAndTexts.size(); i += 2) {
        xml += QStringLiteral(
                   "<answer fraction=\"%1\" format=\"html\"><text>%2</text><feedback><text>отзыв</text>"
                   "</feedback></answer>")
                   .arg(fractionsAndTexts[i], fractionsAndTexts[i + 1]);
    }
    return xml;
}

// Reads one Moodle question per document. Here the type attribute settles much: types other than
// multichoice and truefalse are skipped by name, with the type quoted in the reason, even when, as
// for the short answer, the question has an answer worth 100.
TEST(MoodleReaderTest, EachKindOfQuestion) {
    // The question text shared by the cases that are not about the text itself, so that they
    // differ only in the part they test.
    const QString text = QStringLiteral("<questiontext format=\"html\"><text>Вопрос?</text></questiontext>");
    const QString single = QStringLiteral("<single>true</single>");
    // For cases that differ only in their answers. It marks the question as single-answer, without
    // which the reason for a skip could be a different one; the case of several answers builds its
    // own document for that purpose.
    const auto multichoice = [&](const QStringList& list) {
        return moodleQuestion(QStringLiteral("multichoice"), text + single + answers(list));
    };
    // The list ends on a fraction on purpose: the long text added next completes the second pair.
    // It is a QString, which the helper for literals does not take.
    QStringList overlong = texts({"100", "a", "0"});
    overlong << longText;
    // Fractions decide the outcome: exactly one 100 among zeros is accepted, while a 50 or a
    // negative fraction next to the 100 counts as partial credit. True/false questions get the
    // Russian words in fixed order, so the right letter is A when "true" has the 100 and B when
    // "false" has it. Markup is read through CDATA and through entities alike, but is kept as text
    // when the format is plain text. An embedded picture gives two notes, one for the image in the
    // text and one for the attached file; an empty image element gives none.
    const std::vector<Case> cases = {
        {"single answer",
         multichoice(texts({"0", "2", "100", "8", "0", "16"})),
         QStringLiteral("Вопрос?"),
         {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("16")},
         'B',
         {},
         QStringLiteral("строка 3 («Имя»)")},
        {"html with entities and breaks",
         moodleQuestion(
             QStringLiteral("multichoice"),
             QStringLiteral(
                 "<questiontext format=\"html\"><text><![CDATA[<p>Строка&nbsp;1<br/>Строка "
                 "&#8470;2</p><div>&lt;тег&gt; &amp; &quot;x&quot;</div>]]></text></questiontext>") +
                 single + answers(texts({"100", "&lt;b&gt;да&lt;/b&gt;", "0", "нет"}))),
         QStringLiteral("Строка 1\nСтрока №2\n<тег> & \"x\""),
         {QStringLiteral("да"), QStringLiteral("нет")},
         'A'},
        {"plain text format keeps markup",
         moodleQuestion(
             QStringLiteral("multichoice"),
             QStringLiteral("<questiontext format=\"plain_text\"><text>a &lt;b&gt; c</text></questiontext>") +
                 single + answers(texts({"100", "x", "0", "y"}))),
         QStringLiteral("a <b> c"),
         {QStringLiteral("x"), QStringLiteral("y")},
         'A'},
        {"picture and file left out",
         moodleQuestion(
             QStringLiteral("multichoice"),
             QStringLiteral("<questiontext format=\"html\"><text><![CDATA[Что это?<img "
                            "src=\"@@PLUGINFILE@@/a.png\">]]></text><file name=\"a.png\">AAAA</file>"
                            "</questiontext>") +
                 single + answers(texts({"100", "x", "0", "y"}))),
         QStringLiteral("Что это?"),
         {QStringLiteral("x"), QStringLiteral("y")},
         'A',
         {},
         {},
         {QStringLiteral("картинки не перенесены"),
          QStringLiteral("звук, видео и вложенные файлы не перенесены")}},
        {"picture of an older file left out with a note",
         moodleQuestion(QStringLiteral("multichoice"),
                        text +
                            QStringLiteral("<image>schema.png</image><image_base64>iVBORw0K</image_base64>") +
                            single + answers(texts({"100", "x", "0", "y"}))),
         QStringLiteral("Вопрос?"),
         {QStringLiteral("x"), QStringLiteral("y")},
         'A',
         {},
         {},
         {QStringLiteral("картинки не перенесены")}},
        {"an empty image element is no picture",
         moodleQuestion(QStringLiteral("multichoice"), text + QStringLiteral("<image></image>") + single +
                                                           answers(texts({"100", "x", "0", "y"}))),
         QStringLiteral("Вопрос?"),
         {QStringLiteral("x"), QStringLiteral("y")},
         'A'},
        {"true",
         moodleQuestion(QStringLiteral("truefalse"), text + answers(texts({"100", "true", "0", "false"}))),
         QStringLiteral("Вопрос?"),
         {QStringLiteral("Верно"), QStringLiteral("Неверно")},
         'A'},
        {"false",
         moodleQuestion(QStringLiteral("truefalse"), text + answers(texts({"0", "true", "100", "false"}))),
         QStringLiteral("Вопрос?"),
         {QStringLiteral("Верно"), QStringLiteral("Неверно")},
         'B'},
        {"several answers",
         moodleQuestion(QStringLiteral("multichoice"), text + QStringLiteral("<single>false</single>") +
                                                           answers(texts({"50", "a", "50", "b", "0", "c"}))),
         {},
         {},
         0,
         QStringLiteral("можно выбрать несколько ответов")},
        {"partial credit",
         multichoice(texts({"100", "a", "50", "b"})),
         {},
         {},
         0,
         QStringLiteral("частичные баллы (50%)")},
        {"penalty",
         multichoice(texts({"100", "a", "-33.333", "b"})),
         {},
         {},
         0,
         QStringLiteral("частичные баллы")},
        {"no right answer",
         multichoice(texts({"0", "a", "0", "b"})),
         {},
         {},
         0,
         QStringLiteral("нет правильного ответа")},
        {"two right answers",
         multichoice(texts({"100", "a", "100", "b"})),
         {},
         {},
         0,
         QStringLiteral("больше одного правильного")},
        {"six options",
         multichoice(texts({"100", "1", "0", "2", "0", "3", "0", "4", "0", "5", "0", "6"})),
         {},
         {},
         0,
         QStringLiteral("больше пяти вариантов ответа (6)")},
        {"one option", multichoice(texts({"100", "1"})), {}, {}, 0, QStringLiteral("меньше двух вариантов")},
        {"answers only pictures",
         multichoice(texts({"100", "&lt;img src=\"a.png\"&gt;", "0", "&lt;img src=\"b.png\"&gt;"})),
         {},
         {},
         0,
         QStringLiteral("вариант ответа — только картинка")},
        {"answer over 255", multichoice(overlong), {}, {}, 0, QStringLiteral("Ответ B длиннее 255")},
        {"short answer",
         moodleQuestion(QStringLiteral("shortanswer"), text + answers(texts({"100", "a"}))),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «shortanswer» (короткий ответ)")},
        {"numerical",
         moodleQuestion(QStringLiteral("numerical"), text),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «numerical»")},
        {"matching",
         moodleQuestion(QStringLiteral("matching"), text),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «matching»")},
        {"essay",
         moodleQuestion(QStringLiteral("essay"), text),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «essay» (эссе)")},
        {"description",
         moodleQuestion(QStringLiteral("description"), text),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «description»")},
        {"cloze",
         moodleQuestion(QStringLiteral("cloze"), text),
         {},
         {},
         0,
         QStringLiteral("тип вопроса «cloze»")},
    };
    for (const Case& c : cases) {
        // A case is a full document, so the reader starts afresh each time and the place always
        // counts from that document's own declaration.
        check(c, moodle::read(c.input));
    }
}

// Makes a question whose element has the given number of attributes on top of its type. Equals
// signs and quotes are also put where they are not attributes: in the values, in a comment just
// before the element and in the name. A count that went by equals signs would come out far too
// high.
QString elementWithAttributes(int count) {
    QString attributes;
    for (int i = 0; i < count; ++i) {
        // Both places take the same number, so the names differ from each other, as XML demands
        // within one element. The value is in single quotes because it contains double ones.
        attributes += QStringLiteral(" a%1='=\"%1\"'").arg(i);
    }
    return QStringLiteral("<quiz>\n<!-- a=1 b=2 --><question type=\"essay\"%1><name><text>x=y</text></name>"
                          "</question></quiz>")
        .arg(attributes);
}

TEST(MoodleReaderTest, AnElementOfAFewDozenAttributesIsRead) {
    // With the type this makes 64 attributes, the largest number accepted. The table below starts
    // with one more.
    EXPECT_EQ(moodle::read(elementWithAttributes(63)).size(), 1u) << "the type and 63 more";
}

// Unlike a question that does not fit the bank, which is skipped with a reason, damage to the
// document must throw, so that no question from its readable part is returned.
TEST(MoodleReaderTest, DamagedAndHostileDocumentsAreRefusedWhole) {
    // 64 attributes and the type make 65, one above the limit. In the second case a comment holds
    // the opening of a document type and a real one follows; the real one must be found, and
    // reported as such although it declares attributes and no entity. A declared entity is refused
    // for its document type before it matters what it expands to, while an undeclared one counts
    // as damage. The last document is well-formed and fails only because its root is not a quiz.
    const std::vector<std::pair<QString, QString>> cases = {
        {elementWithAttributes(64), QStringLiteral("в строке 2 у элемента больше 64 атрибутов")},
        {QStringLiteral(
             "<?xml version=\"1.0\"?><!-- <!DOCTYPE --><!DOCTYPE quiz [<!ATTLIST quiz a CDATA #IMPLIED "
             "b CDATA #IMPLIED>]><quiz/>"),
         QStringLiteral("в нём объявлен тип документа")},
        {QStringLiteral("<quiz><question type=\"multichoice\"><name><text>a</text>"),
         QStringLiteral("файл XML повреждён")},
        {QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaa\">]><quiz>&a;</quiz>"),
         QStringLiteral("в нём объявлен тип документа")},
        {QStringLiteral("<quiz><question type=\"essay\">&undeclared;</question></quiz>"),
         QStringLiteral("файл XML повреждён")},
        {QStringLiteral("<html><body>not a quiz</body></html>"),
         QStringLiteral("это не файл вопросов Moodle XML")},
    };
    for (const auto& [xml, message] : cases) {
        try {
            moodle::read(xml);
            // Reached only when the document was accepted. It prints the document, as these cases
            // have no title to tell them apart.
            ADD_FAILURE() << xml.toStdString();
        } catch (const Error& error) {
            // Only the beginning is compared, which leaves room for details after it, such as
            // where the damage was found.
            EXPECT_TRUE(error.message().startsWith(message)) << error.message().toStdString();
        }
    }
}

} // namespace
