/*
 * Runs the setup tool's questions command, import and export, and compares its report and the rows
 * of the test table with the expected ones. Import is tried as a dry run, for real and a second
 * time, then with files it must refuse. Export is checked by a round trip: what it writes in each
 * format is imported into an empty folder and must give the same questions.
 */
#include "SetupTool.h"
#include "tests/support/TestDirectory.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// One text per question, in the order of adding: question, options A to C and the right letter.
// Options D and E are not part of it.
QStringList bank(Database& database) {
    return rowsOf(database,
                  QStringLiteral("SELECT vopros || '|' || \"A\" || '|' || \"B\" || '|' || \"C\" || '|' || "
                                 "otvet FROM test ORDER BY id"));
}

const QByteArray giftFile = "// Информатика\n"
                            "::Байт::Сколько бит в байте?{~2 =8 ~16}\n\n"
                            "Земля круглая.{T}\n\n"
                            "Столица Франции?{=Париж =Paris}\n";

TEST(QuestionsCommandTest, ImportReportsEverySkippedQuestionAndAddsTheRestOnce) {
    TestDirectory folder;
    folder.addQuestion(QStringLiteral("Старый вопрос?"));
    folder.writeFile(QStringLiteral("q.gift"), giftFile);
    const QString file = folder.file(QStringLiteral("q.gift"));

    // The dry run must give the same counts as the real import, two to add and one skipped, while
    // the bank keeps its single old question.
    ToolRun run = runTool({QStringLiteral("questions"), QStringLiteral("import"), folder.path(), file,
                           QStringLiteral("--dry-run")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output,
              QStringLiteral("Пропущен: строка 6: короткий ответ (в блоке только правильные ответы)\n"
                             "Будет добавлено: 2. Пропущено: 1.\n"));
    EXPECT_EQ(bank(folder.database()).size(), 1) << "a dry run writes nothing";

    run = runTool({QStringLiteral("questions"), QStringLiteral("import"), folder.path(), file});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.endsWith(QStringLiteral("Добавлено: 2. Пропущено: 1.\n")))
        << run.output.toStdString();
    // In {~2 =8 ~16} the equals sign marks the second option, so the answer is B. The
    // true-or-false question {T} becomes the options Верно and Неверно with A as the answer and C
    // left empty.
    EXPECT_EQ(
        bank(folder.database()),
        (QStringList{QStringLiteral("Старый вопрос?|Старый вопрос? a|Старый вопрос? b|Старый вопрос? c|A"),
                     QStringLiteral("Сколько бит в байте?|2|8|16|B"),
                     QStringLiteral("Земля круглая.|Верно|Неверно||A")}));

    // The two questions added before are now duplicates, and the third is refused as it was: 0
    // added, 3 skipped. A run that adds nothing exits with 1, whereas skipping some questions
    // still counts as success.
    run = runTool({QStringLiteral("questions"), QStringLiteral("import"), folder.path(), file});
    EXPECT_EQ(run.exitCode, 1) << "nothing could be imported the second time";
    EXPECT_EQ(run.output,
              QStringLiteral("Пропущен: строка 2 («Байт»): такой вопрос уже есть в банке\n"
                             "Пропущен: строка 4: такой вопрос уже есть в банке\n"
                             "Пропущен: строка 6: короткий ответ (в блоке только правильные ответы)\n"
                             "Добавлено: 0. Пропущено: 3.\n"));
    EXPECT_EQ(bank(folder.database()).size(), 3);
}

TEST(QuestionsCommandTest, HostileFilesGetAMessageAndLeaveTheBankAsItWas) {
    TestDirectory folder;
    folder.addQuestion(QStringLiteral("Старый вопрос?"));
    folder.writeFile(QStringLiteral("truncated.xml"),
                     "<?xml version=\"1.0\"?><quiz><question type=\"multichoice\">");
    // The entities would expand to only 40 letters; the file is refused because it declares a
    // document type at all.
    folder.writeFile(
        QStringLiteral("bomb.xml"),
        "<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<quiz>&b;</quiz>");
    // The literal is split after \x7f because E is a hexadecimal digit and would be read as part
    // of the escape. The length 10 is given because the text contains zero bytes, at which a C
    // string would end.
    folder.writeFile(QStringLiteral("binary.txt"), QByteArray("\x7f"
                                                              "ELF\x02\x01\x01\0\0\0",
                                                              10));
    const QString huge = folder.file(QStringLiteral("huge.gift"));
    // The file has to exist first, as truncate does not create one; the temporary QFile closes it
    // at the end of the statement. truncate then sets the size to 209715200 bytes, above the limit
    // of 100 MB, with no data written by the test.
    QFile(huge).open(QIODevice::WriteOnly);
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), 200LL * 1024 * 1024), 0);
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("truncated.xml"), QStringLiteral("файл XML повреждён")},
        {QStringLiteral("bomb.xml"), QStringLiteral("объявлен тип документа")},
        {QStringLiteral("binary.txt"), QStringLiteral("двоичные данные")},
        {QStringLiteral("huge.gift"), QStringLiteral("больше 100 МБ")},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name.toStdString());
        const ToolRun run = runTool(
            {QStringLiteral("questions"), QStringLiteral("import"), folder.path(), folder.file(name)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(folder.file(name))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
        // The folder is shared by all four rounds, so the count must still be 1 after each of
        // them.
        EXPECT_EQ(bank(folder.database()).size(), 1);
    }
}

TEST(QuestionsCommandTest, ExportWritesTheBankAndNamesTheRowsLeftOut) {
    TestDirectory folder;
    // Row 2 names C as its answer, but C is empty, so it can't be exported. Row 3 has gaps at B
    // and D: closing them moves C to B and E to C, and the answer E has to move along to C.
    folder.execute(
        QStringLiteral("INSERT INTO test (vopros, \"A\", \"B\", \"C\", \"D\", \"E\", otvet) VALUES "
                       "('Сколько бит в байте?', '2', '8', '16', '', '', 'B'), "
                       "('Без ответа', 'да', 'нет', '', '', '', 'C'), "
                       "('С пропуском', 'да', '', 'нет', '', 'может быть', 'E')"));
    for (const char* format : {"moodle", "gift", "aiken"}) {
        SCOPED_TRACE(format);
        const QString file = folder.file(QStringLiteral("bank.") + QLatin1String(format));
        // Leaving out a row is reported but is no failure: the exit code stays 0.
        const ToolRun run = runTool({QStringLiteral("questions"), QStringLiteral("export"), folder.path(),
                                     file, QStringLiteral("--format"), QLatin1String(format)});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output,
                  QStringLiteral("Не записан: запись 2 («Без ответа»): правильный ответ C указывает на "
                                 "пустой вариант\nЗамечание: запись 3 («С пропуском»): варианты сдвинуты: "
                                 "C → B, E → C\nЗаписано: 2. Не записано: 1.\n"));

        // A folder without questions, so nothing counts as a duplicate. The import is told no
        // format and has to work it out itself.
        TestDirectory empty;
        const ToolRun back =
            runTool({QStringLiteral("questions"), QStringLiteral("import"), empty.path(), file});
        EXPECT_EQ(back.output, QStringLiteral("Добавлено: 2. Пропущено: 0.\n")) << back.errors.toStdString();
        EXPECT_EQ(bank(empty.database()), (QStringList{QStringLiteral("Сколько бит в байте?|2|8|16|B"),
                                                       QStringLiteral("С пропуском|да|нет|может быть|C")}));
    }
    const ToolRun wrong =
        runTool({QStringLiteral("questions"), QStringLiteral("export"), folder.path(),
                 folder.file(QStringLiteral("x")), QStringLiteral("--format"), QStringLiteral("csv")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.errors.contains(QStringLiteral("«csv»"))) << wrong.errors.toStdString();
}

} // namespace
