// Export then import into an empty bank gives the same rows, for every format; what a format cannot
// carry is reported and left out; the Moodle XML we write is read back by Python's own XML parser.
#include "course/exchange/QuestionFile.h"
#include "course/exchange/QuestionImport.h"
#include "tests/support/DesktopLocale.h"
#include "tests/support/OutsideReaders.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The key is a QString and not a letter, so a test can build a row whose key is out of range, such
// as "F" in row 8.
BankRow row(qint64 id, const QString& text, const std::array<QString, 5>& answers, const QString& right) {
    return {id, text, answers, right};
}

// Each row has at least two answers, no gap among them, and a key that points at a filled one, so
// every format can carry all five. Row 2 holds the characters GIFT and XML treat as markup, row 3
// a line break, row 4 texts of 255 characters, and row 5 texts that look like an Aiken option and
// an Aiken answer line. A change in the number of answers also changes the total of 24 checked in
// the locale test.
std::vector<BankRow> sampleBank() {
    return {
        row(1, QStringLiteral("Сколько бит в байте?"),
            {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("16"), {}, {}}, QStringLiteral("B")),
        row(2, QStringLiteral("GIFT: ~ = # { } : \\ и <b>тег</b> &amp; «кавычки» \"x\" 'y'"),
            {QStringLiteral("~a"), QStringLiteral("=b"), QStringLiteral("#c{d}"), QStringLiteral("e:f\\g"),
             QStringLiteral("<i>h</i> & i")},
            QStringLiteral("E")),
        row(3, QStringLiteral("Вторая строка ниже\nвот она"),
            {QStringLiteral("да"), QStringLiteral("нет"), {}, {}, {}}, QStringLiteral("A")),
        row(4, QString(255, QChar(u'я')), {QString(255, QChar(u'ю')), QStringLiteral("b"), {}, {}, {}},
            QStringLiteral("A")),
        row(5, QStringLiteral("A. похоже на вариант"),
            {QStringLiteral("A. 1"), QStringLiteral("ANSWER: B"), {}, {}, {}}, QStringLiteral("B")),
    };
}

// The id is dropped, since an imported question has none to compare. The key must not be empty,
// because at(0) reads its first character.
BankQuestion asQuestion(const BankRow& bank) {
    return {bank.text, bank.answers, bank.key.at(0)};
}

TEST(QuestionRoundTripTest, ExportThenImportGivesTheSameRows) {
    for (const Format format : {Format::Moodle, Format::Gift, Format::Aiken}) {
        SCOPED_TRACE(formatTitle(format).toStdString());
        const std::vector<BankRow> bank = sampleBank();
        const ExportResult written = encodeQuestions(format, bank);
        // The streamed message is evaluated only when the assertion fails, which means leftOut has
        // an element, so front() is valid there.
        ASSERT_TRUE(written.leftOut.empty()) << written.leftOut.front().shown().toStdString();
        EXPECT_EQ(written.written, int(bank.size()));
        // Neither the format nor a file extension is passed in: the name is just "bank", and the
        // parser has only the bytes to go by.
        const QuestionFile file = parseQuestionFile(written.bytes, QStringLiteral("bank"));
        EXPECT_EQ(file.format, format) << "told from the content";
        // The second argument is the empty bank, so no row can be skipped for being there already.
        const ImportPlan plan = planImport(file.questions, {});
        EXPECT_TRUE(plan.skipped.empty()) << plan.lines().join(QLatin1Char('\n')).toStdString();
        // This has to stop the test on a mismatch, because the loop below indexes plan.toAdd by
        // the size of bank.
        ASSERT_EQ(plan.toAdd.size(), bank.size()) << written.bytes.toStdString();
        for (size_t i = 0; i < bank.size(); ++i) {
            EXPECT_EQ(plan.toAdd[i], asQuestion(bank[i])) << "row " << i;
        }
    }
}

TEST(QuestionRoundTripTest, RowsAFormatCannotCarryAreReportedAndLeftOut) {
    // Rows 7, 8 and 9 fail in every format: key C means the third answer, which is empty; F lies
    // outside A to E; one answer is too few. Row 10 has a gap but two filled answers, so it is
    // written with its key moved. Row 11 has a line break inside an answer, which matters to Aiken
    // alone.
    const std::vector<BankRow> bank = {
        row(7, QStringLiteral("Пустой правильный"), {QStringLiteral("a"), QStringLiteral("b"), {}, {}, {}},
            QStringLiteral("C")),
        row(8, QStringLiteral("Нет буквы"), {QStringLiteral("a"), QStringLiteral("b"), {}, {}, {}},
            QStringLiteral("F")),
        row(9, QStringLiteral("Один вариант"), {QStringLiteral("a"), {}, {}, {}, {}}, QStringLiteral("A")),
        row(10, QStringLiteral("С пропуском"), {QStringLiteral("a"), {}, QStringLiteral("c"), {}, {}},
            QStringLiteral("C")),
        row(11, QStringLiteral("Ответ в две строки"),
            {QStringLiteral("a\nb"), QStringLiteral("c"), {}, {}, {}}, QStringLiteral("A")),
    };
    for (const Format format : {Format::Moodle, Format::Gift, Format::Aiken}) {
        SCOPED_TRACE(formatTitle(format).toStdString());
        const ExportResult written = encodeQuestions(format, bank);
        QStringList leftOut;
        for (const ReportLine& line : written.leftOut) {
            leftOut << line.shown();
        }
        QStringList expected = {
            QStringLiteral("запись 7 («Пустой правильный»): правильный ответ C указывает на пустой вариант"),
            QStringLiteral("запись 8 («Нет буквы»): правильный ответ «F» — не буква от A до E"),
            QStringLiteral("запись 9 («Один вариант»): меньше двух вариантов ответа")};
        // Moodle and GIFT carry the line break in the answer, so row 11 is expected in the report
        // for Aiken only.
        if (format == Format::Aiken) {
            expected << QStringLiteral(
                "запись 11 («Ответ в две строки»): вариант ответа в несколько строк, Aiken "
                "его не передаёт");
        }
        // The lists are compared in order, so the report must follow the order of the bank: 7, 8,
        // 9, then 11.
        EXPECT_EQ(leftOut, expected);
        QStringList notes;
        for (const ReportLine& line : written.notes) {
            notes << line.shown();
        }
        // A moved key is a note and not a loss. In row 10 "a" stays A, the empty B is dropped and
        // "c" moves from C to B.
        EXPECT_EQ(notes, QStringList{QStringLiteral("запись 10 («С пропуском»): варианты сдвинуты: C → B")});
        // Only the end of the report is pinned: the notes come last, with their count in the
        // heading and no line break after the final one.
        EXPECT_TRUE(exportReport(QStringLiteral("bank"), format, written)
                        .endsWith(QStringLiteral(
                            "\nЗамечания (1):\nзапись 10 («С пропуском»): варианты сдвинуты: C → B")));
        // The empty option is left out and the right answer keeps its text under its new letter.
        const ImportPlan plan =
            planImport(parseQuestionFile(written.bytes, QStringLiteral("bank")).questions, {});
        // Row 10 comes first in the file, since the three rows before it were left out. The size
        // is not fixed, because row 11 follows it in Moodle and GIFT but not in Aiken.
        ASSERT_GE(plan.toAdd.size(), 1u);
        EXPECT_EQ(plan.toAdd[0], (BankQuestion{QStringLiteral("С пропуском"),
                                               {QStringLiteral("a"), QStringLiteral("c"), {}, {}, {}},
                                               u'B'}));
    }
}

// Python's own parser reads our Moodle XML: one multichoice per row, single, not shuffled, one answer
// at fraction 100 and the others at 0, a name, the empty options left out.
TEST(QuestionRoundTripTest, MoodleXmlIsReadByAnotherParser) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("bank.xml"));
    std::vector<BankRow> bank = sampleBank();
    const ExportResult written = writeQuestionFile(path, Format::Moodle, bank);
    ASSERT_EQ(written.written, 5);
    // A failed assert ends the script with a non-zero exit code. For each question it prints the
    // answer count, the right letter and the text, separated by tabs; line breaks in the text
    // become "|" so that a question stays on one line. The letter comes from the position of
    // fraction 100: row 1 gives 0, 100, 0, so index 1, which is B.
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
quiz = ET.parse(sys.argv[1]).getroot()
assert quiz.tag == 'quiz'
for q in quiz.findall('question'):
    assert q.get('type') == 'multichoice'
    assert q.findtext('single') == 'true'
    assert q.findtext('shuffleanswers') == '0'
    name = q.find('name').findtext('text')
    assert name.strip()
    answers = q.findall('answer')
    fractions = [a.get('fraction') for a in answers]
    assert fractions.count('100') == 1 and fractions.count('0') == len(fractions) - 1, fractions
    texts = [a.findtext('text') for a in answers]
    assert all(t.strip() for t in texts)
    right = 'ABCDE'[fractions.index('100')]
    print(len(answers), right, q.find('questiontext').findtext('text').replace('\n', '|'), sep='\t')
)";
    QProcess python;
    // With -c the script's argv[0] is "-c" itself, so the path that follows arrives as
    // sys.argv[1].
    python.start(QStringLiteral(LARVENTA_SYSTEM_PYTHON),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // The result is also false when the interpreter cannot be started, not only after 30 seconds.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The last printed line ends with a line break, and without SkipEmptyParts that would add an
    // empty sixth entry.
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("3\tB\tСколько бит в байте?"));
    // The text is compared with the row itself: tags and "&amp;" must come back as literal
    // characters, neither decoded once too often nor left escaped.
    EXPECT_EQ(lines[1], QStringLiteral("5\tE\t") + bank[1].text);
    EXPECT_EQ(lines[2], QStringLiteral("2\tA\tВторая строка ниже|вот она"));
}

// Every number of the Moodle XML (fractions, grade, penalty) is written with a point whatever the
// locale of the process: written here under the users' Russian locale, whose decimal separator is a
// comma, and read back by Python's parser, which takes only a point.
TEST(QuestionRoundTripTest, NumbersInMoodleXmlNeverFollowTheLocale) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("bank.xml"));
    // Declared outside the block so that the result can be checked after the locale block has
    // ended.
    ExportResult written;
    {
        const DesktopLocale desktop("ru_RU.UTF-8");
        ASSERT_TRUE(desktop.usable()) << "the ru_RU.UTF-8 locale is generated";
        // A default-constructed QLocale copies the current default, so it must be taken before
        // setDefault. The assertion above may leave the test early, and at that point the Qt
        // default has not been changed yet.
        const QLocale previousQtLocale;
        // Qt keeps its own default locale, which is set here in addition to the one held by
        // desktop, so both ways of formatting a number would give a comma.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        written = writeQuestionFile(path, Format::Moodle, sampleBank());
        QLocale::setDefault(previousQtLocale);
    }
    ASSERT_EQ(written.written, 5);
    // findtext gives None for a missing element, so an absent grade or penalty fails the assert
    // instead of being passed over. The count is printed only if every number passed.
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
quiz = ET.parse(sys.argv[1]).getroot()
numbers = []
for q in quiz.findall('question'):
    numbers += [a.get('fraction') for a in q.findall('answer')]
    numbers += [q.findtext(name) for name in ('defaultgrade', 'penalty')]
for number in numbers:
    assert number is not None and ',' not in number, number
    float(number)
print(len(numbers))
)";
    // The 14 answers are 3 + 5 + 2 + 2 + 2 over the rows of sampleBank().
    EXPECT_EQ(OutsideReaders::python(QString::fromUtf8(script), {path}).trimmed(), QByteArray("24"))
        << "14 answers, 5 grades, 5 penalties";
}

} // namespace
