// Question files as a whole: their format and encoding told from the content, the files that are
// refused with a message before anything is read into the bank, and the addition itself.
#include "course/exchange/QuestionFile.h"
#include "core/Error.h"
#include "course/exchange/QuestionImport.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "tests/support/Printers.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace exchange;

namespace {

// The macro is a string literal, joined to the folder name at compile time. The name goes through
// Latin-1, so fixture names have to stay within it.
QString fixture(const char* name) {
    return QStringLiteral(LARVENTA_FIXTURES "/exchange/") + QLatin1String(name);
}

// Keeps file order but passes over questions that were skipped, so the list can be shorter than
// file.questions. The tests use that difference to tell "read" from "fit for the bank".
QStringList importedTexts(const QuestionFile& file) {
    QStringList texts;
    for (const ReadQuestion& read : file.questions) {
        if (read.question) {
            texts << read.question->text;
        }
    }
    return texts;
}

TEST(QuestionFileTest, SampleFilesOfEachFormatAreToldApartAndRead) {
    // The number counts every question found in the file, while the texts name only those that
    // became bank questions. The Moodle sample has 5 and 3, so two of its questions must be read
    // and skipped.
    struct Expected {
        const char* file;
        Format format;
        int questions;
        QStringList texts;
    };
    // The last two files hold the same question text in Windows-1251, so a wrong decoding shows up
    // as a different text and not only as a different count.
    const std::vector<Expected> cases = {
        {"moodle-sample.xml",
         Format::Moodle,
         5,
         {QStringLiteral("Сколько бит в байте?\nВыберите «один» ответ & только его."),
          QStringLiteral("Земля вращается вокруг Солнца."), QStringLiteral("Что изображено на схеме?")}},
        {"gift-sample.gift",
         Format::Gift,
         4,
         {QStringLiteral("Сколько бит в байте?"), QStringLiteral("Земля вращается вокруг Солнца."),
          QStringLiteral("Москва — столица _____.")}},
        {"aiken-sample.txt",
         Format::Aiken,
         3,
         {QStringLiteral("Сколько бит в байте?"), QStringLiteral("Какая планета третья от Солнца?")}},
        {"gift-cp1251.gift", Format::Gift, 1, {QStringLiteral("Сколько бит в байте?")}},
        {"aiken-cp1251.txt", Format::Aiken, 1, {QStringLiteral("Сколько бит в байте?")}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.file);
        // No format is passed, so the reader has to settle it by itself.
        const QuestionFile file = readQuestionFile(fixture(c.file));
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(int(file.questions.size()), c.questions);
        EXPECT_EQ(importedTexts(file), c.texts);
    }
}

// The same question goes in under several encodings and must come out letter for letter the same;
// bytes that no single encoding explains must be refused, with the lines that prove it.
TEST(QuestionFileTest, EncodingsAreFoundWithoutMojibake) {
    const QString gift = QStringLiteral("Ёжик в тумане?{=да ~нет}");
    const QByteArray utf8 = gift.toUtf8();
    // Ё lies outside the unbroken run of the other Russian letters in Windows-1251 as well as in
    // Unicode, so the sample also covers a letter that does not follow the run.
    const QByteArray cp1251 = QStringEncoder("windows-1251").encode(gift);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"UTF-8", utf8},
        {"UTF-8 with its mark", QByteArrayLiteral("\xEF\xBB\xBF") + utf8},
        {"Windows-1251", cp1251},
    };
    for (const auto& [title, bytes] : cases) {
        SCOPED_TRACE(title);
        const QuestionFile file = parseQuestionFile(bytes, QStringLiteral("q.gift"));
        EXPECT_EQ(importedTexts(file), QStringList{QStringLiteral("Ёжик в тумане?")});
    }
    const QString xml = QStringLiteral("<quiz><question type=\"multichoice\"><questiontext><text>Ёж?</text>"
                                       "</questiontext><answer fraction=\"100\"><text>да</text></answer>"
                                       "<answer fraction=\"0\"><text>нет</text></answer></question></quiz>");
    // The mark comes before the first tag here, and the document has no XML declaration. The text
    // has to be read as UTF-8 and the mark must not count as content before the root element.
    EXPECT_EQ(importedTexts(parseQuestionFile(QByteArrayLiteral("\xEF\xBB\xBF") + xml.toUtf8(),
                                              QStringLiteral("q.xml"))),
              QStringList{QStringLiteral("Ёж?")});
    // Parts in UTF-8 and parts in Windows-1251: no one decoding reads the file, and it is not guessed.
    const auto mixed = [](const QString& utf8Part, const QString& cp1251Part) {
        // The two parts are simply put end to end as bytes, so the change of encoding falls
        // exactly where the second part begins.
        return utf8Part.toUtf8() + QStringEncoder("windows-1251").encode(cp1251Part);
    };
    const std::vector<std::tuple<QString, QByteArray, QString>> mixedCases = {
        {QStringLiteral("q.gift"),
         mixed(QStringLiteral("Вопрос один?{=да ~нет}\n\n"), QStringLiteral("Вопрос два?{=да ~нет}\n")),
         QStringLiteral("строка 1 в UTF-8, а строка 3 — нет")},
        {QStringLiteral("q.txt"),
         mixed(QStringLiteral("Question?\nA. 1\nB. 2\nANSWER: A\n\n"),
               QStringLiteral("Вопрос?\nA. да\nB. нет\nANSWER: A\n\nЕщё?\nA. ё\nB. ж\nANSWER: B\n")) +
             QStringLiteral("Снова?\nA. да\nB. нет\nANSWER: A\n").toUtf8(),
         QStringLiteral("строка 15 в UTF-8, а строка 6 — нет")},
    };
    for (const auto& [name, bytes, lines] : mixedCases) {
        SCOPED_TRACE(name.toStdString());
        try {
            parseQuestionFile(bytes, name);
            // Reached only if nothing was thrown. It records a failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "a file of two encodings is refused";
        } catch (const Error& error) {
            // The whole message is compared, because the line numbers and the advice in it are
            // what the user has to act on. Both values go into one arg call, which fills the
            // places in a single pass, so a percent sign in a name is not taken for a place.
            EXPECT_EQ(error.message(),
                      QStringLiteral("Файл «%1» не прочитан: в нём смешаны кодировки: %2; сохраните "
                                     "файл целиком в UTF-8.")
                          .arg(name, lines));
        }
    }
    try {
        // The same document that was read above, now as Windows-1251 bytes. The path is only a
        // label for the message: the content is handed over as bytes, and the Cyrillic name must
        // come back unchanged.
        parseQuestionFile(QStringEncoder("windows-1251").encode(xml), QStringLiteral("/tmp/вопросы.xml"));
        ADD_FAILURE() << "a Moodle file not in UTF-8 is refused";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Файл «/tmp/вопросы.xml» не прочитан: файл Moodle XML должен быть "
                                 "в кодировке UTF-8, а этот не в ней."));
    }
}

// Each file must end in an Error that carries its full path and a reason of its own, so that
// somebody importing several files can tell which one failed and why.
TEST(QuestionFileTest, HostileFilesGetAMessageNamingThem) {
    TestDirectory folder;
    const QString huge = folder.file(QStringLiteral("huge.gift"));
    {
        // Creates the file empty. The inner block closes it before it is stretched to its size by
        // name below.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Sparse: the test costs no disk and no time, and the reader must not read it to refuse it.
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), 200LL * 1024 * 1024), 0);
    // The length is given because the content holds zero bytes: without it the array would end at
    // the first of them, after 8 bytes instead of 16.
    folder.writeFile(QStringLiteral("picture.txt"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    folder.writeFile(QStringLiteral("unknown.txt"), "Просто текст без вопросов.\n");
    // The bytes FF FE are the mark of little-endian UTF-16, and each letter after them carries a
    // zero byte, so the length has to be spelled out here too.
    folder.writeFile(QStringLiteral("utf16.txt"), QByteArray("\xFF\xFEQ\0{\0}\0", 8));
    // Reasons are matched as parts of the message. The size is counted in units of 1024 * 1024, so
    // the 209,715,200 bytes set above are reported as 200 МБ.
    const std::vector<std::pair<QString, QString>> cases = {
        {huge, QStringLiteral("он больше 100 МБ (200 МБ)")},
        {folder.file(QStringLiteral("picture.txt")), QStringLiteral("это не текстовый файл вопросов")},
        {folder.file(QStringLiteral("unknown.txt")), QStringLiteral("не удалось узнать формат")},
        {folder.file(QStringLiteral("utf16.txt")), QStringLiteral("он в кодировке UTF-16")},
        {fixture("entity-bomb.xml"), QStringLiteral("в нём объявлен тип документа")},
        {fixture("truncated.xml"), QStringLiteral("файл XML повреждён")},
        {folder.file(QStringLiteral("missing.gift")), QStringLiteral("")},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        try {
            readQuestionFile(path);
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
        }
    }
}

TEST(QuestionFileTest, FormatNamedByTheUserIsTakenOverTheContent) {
    const QByteArray bytes = "Q?{=a ~b}\n\nANSWER: A\n";
    EXPECT_EQ(parseQuestionFile(bytes, QStringLiteral("q.txt")).format, Format::Aiken);
    const QuestionFile gift = parseQuestionFile(bytes, QStringLiteral("q.txt"), Format::Gift);
    EXPECT_EQ(gift.format, Format::Gift);
    // Read as GIFT, the ANSWER line is a paragraph with no answer block. It gives no bank
    // question, so a single text is left.
    EXPECT_EQ(importedTexts(gift), QStringList{QStringLiteral("Q?")});
}

TEST(QuestionImportTest, DuplicatesOfTheBankAndOfTheFileAreSkipped) {
    const QuestionFile file = parseQuestionFile("Old?{=a ~b}\n\nNew?{=a ~b}\n\nNew?{=c ~d}\n\nBad?{~a ~b}\n",
                                                QStringLiteral("q.gift"));
    // The texts already in the bank are passed in as a list, so the plan can be checked with no
    // database.
    const ImportPlan plan = planImport(file.questions, {QStringLiteral("Old?")});
    ASSERT_EQ(plan.toAdd.size(), 1u);
    // The text alone decides what is a repeat: the second "New?" has other answers, c and d, and
    // is dropped all the same, while the first one stays.
    EXPECT_EQ(plan.toAdd[0].text, QStringLiteral("New?"));
    // The report keeps file order and mixes two sources: the first two reasons come from the plan,
    // the last one was already set when the file was parsed.
    EXPECT_EQ(plan.lines(), (QStringList{QStringLiteral("Пропущен: строка 1: такой вопрос уже есть в банке"),
                                         QStringLiteral("Пропущен: строка 5: повтор вопроса (строка 3)"),
                                         QStringLiteral("Пропущен: строка 7: нет правильного ответа")}));
    // The flag only changes the wording, from what will be added to what has been added. The
    // counts stay 1 and 3, together the four questions of the file.
    EXPECT_EQ(plan.summary(false), QStringLiteral("Будет добавлено: 1. Пропущено: 3."));
    EXPECT_EQ(plan.summary(true), QStringLiteral("Добавлено: 1. Пропущено: 3."));
}

TEST(QuestionImportTest, AdditionIsOneTransactionAndImportingTwiceAddsNothing) {
    TestDirectory folder;
    // One question is in the bank beforehand, so the rows added later start at index 1.
    folder.addQuestion(QStringLiteral("Old?"));
    const QuestionFile file = readQuestionFile(fixture("gift-sample.gift"));
    Database& database = folder.database();
    // The texts are read from the database just before planning, since a plan is only as good as
    // the bank it was compared with.
    ImportPlan plan = planImport(file.questions, bankTexts(database));
    ASSERT_EQ(plan.toAdd.size(), 3u);
    TableCursor bank(database, QStringLiteral("test"));
    const std::vector<qint64> rowids = addToBank(bank, plan.toAdd);
    EXPECT_EQ(rowids.size(), 3u);
    const std::vector<BankRow> rows = BankSnapshot::read(database).rows();
    // One row from before and three added.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].text, QStringLiteral("Сколько бит в байте?"));
    EXPECT_EQ(rows[1].answers, (std::array<QString, 5>{
                                   QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("16"), {}, {}}));
    EXPECT_EQ(rows[1].key, QStringLiteral("B"));
    // The same file planned against the enlarged bank leaves nothing to add: each text is now
    // found there.
    EXPECT_EQ(planImport(file.questions, bankTexts(database)).toAdd.size(), 0u);

    // A failure in the middle leaves the bank as it was.
    folder.refuseWrites(QStringLiteral("BEFORE INSERT"), QStringLiteral("test"), QStringLiteral("refused"),
                        QStringLiteral("NEW.vopros = 'Второй?'"));
    plan = planImport(
        parseQuestionFile("Первый?{=a ~b}\n\nВторой?{=a ~b}\n", QStringLiteral("q.gift")).questions,
        bankTexts(database));
    ASSERT_EQ(plan.toAdd.size(), 2u);
    EXPECT_ANY_THROW(addToBank(bank, plan.toAdd));
    // Still the 4 rows from before: the first new question, written before the refusal, has to be
    // gone again.
    EXPECT_EQ(BankSnapshot::read(database).size(), 4);
}

} // namespace
