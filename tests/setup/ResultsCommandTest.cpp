/*
 * Runs the setup tool's results export on a folder of prepared attempts and reads the files back
 * with OutsideReaders instead of the program's own code. The fixture builds the same attempts for
 * each test and keeps the exported files in a folder of their own. The tests cover filters, order
 * and formats, then the refusals, which must leave that folder empty, and at last that the
 * contents do not depend on the locale.
 */
#include "SetupTool.h"
#include "tests/support/AttemptFiles.h"
#include "tests/support/Files.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestDirectory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ResultsCommandTest : public ::testing::Test {
protected:
    // The three attempts are chosen so that each filter picks a different pair: group ИВТ-21 takes
    // the first and third, the dates 1 to 5 March the first and second. Their points, 36, 20 and
    // 12, and their dates give different orders as well.
    void SetUp() override {
        // The attempt refers to its question by id, so the id comes from the insert: with id 1 the
        // answer is stored as "1 B". B is also the right answer, which the workbook test relies
        // on.
        const QString id = QString::number(folder.addQuestion(QStringLiteral("Первый"), QStringLiteral("B")));
        const QString usersfile = folder.file(QStringLiteral("usersfile"));
        writeAttemptFile(usersfile, {QStringLiteral("Андреев"),
                                     QStringLiteral("Пётр"),
                                     QStringLiteral("ИВТ-21"),
                                     36,
                                     QDate(2024, 3, 5),
                                     {id + QStringLiteral(" B")}});
        writeAttemptFile(usersfile, {QStringLiteral("Борисова"),
                                     QStringLiteral("Анна"),
                                     QStringLiteral("ПМ-11"),
                                     20,
                                     QDate(2024, 3, 1),
                                     {}});
        writeAttemptFile(usersfile, {QStringLiteral("Чернов"),
                                     QStringLiteral("Иван"),
                                     QStringLiteral("ИВТ-21"),
                                     12,
                                     QDate(2024, 3, 6),
                                     {}});
        // An empty file can't be read as an attempt; the export has to name it and still write the
        // others.
        folder.writeFile(QStringLiteral("usersfile/пустой.dat"), QByteArray());
    }
    ToolRun exportTo(const QString& file, const QStringList& options = {}) {
        return runTool(
            QStringList{QStringLiteral("results"), QStringLiteral("export"), folder.path(), out(file)} +
            options);
    }
    QString out(const QString& name) const { return QDir(output.path()).filePath(name); }

    TestDirectory folder;
    // Apart from the course folder, so that a listing of it shows only what the tool has written.
    QTemporaryDir output;
};

TEST_F(ResultsCommandTest, WritesTheChosenAttemptsInTheFormatOfTheExtensionAndNamesTheRefusedFiles) {
    // No --format here: the tool has to take it from the .csv ending.
    const ToolRun run =
        exportTo(QStringLiteral("ивт.csv"), {QStringLiteral("--group"), QStringLiteral("ИВТ-21"),
                                             QStringLiteral("--order"), QStringLiteral("points")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(
        run.output.startsWith(QStringLiteral("Записано попыток: 2 в ") + out(QStringLiteral("ивт.csv"))))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Не прочитаны файлы (1):\n  «пустой.dat»: ")))
        << run.output.toStdString();
    const OutsideReaders::CsvReading csv = OutsideReaders::csv(out(QStringLiteral("ивт.csv")));
    // A heading and two attempts. Points go upwards, so the attempt with 12 comes before the one
    // with 36, against the order of the names.
    ASSERT_EQ(csv.rows.size(), 3);
    EXPECT_EQ(csv.rows[1].value(1), QStringLiteral("Чернов"));
    EXPECT_EQ(csv.rows[2].value(1), QStringLiteral("Андреев"));

    // The name has no extension, so --format decides. Both ends of the range count: the attempts
    // of 1 and 5 March are in, that of 6 March is out.
    const ToolRun workbook =
        exportTo(QStringLiteral("все"),
                 {QStringLiteral("--format"), QStringLiteral("xlsx"), QStringLiteral("--from"),
                  QStringLiteral("01.03.2024"), QStringLiteral("--to"), QStringLiteral("05.03.2024")});
    ASSERT_EQ(workbook.exitCode, 0) << workbook.errors.toStdString();
    // openpyxl opens a workbook only under its extension.
    ASSERT_TRUE(QFile::rename(out(QStringLiteral("все")), out(QStringLiteral("все.xlsx"))));
    const QJsonArray sheets = OutsideReaders::xlsx(out(QStringLiteral("все.xlsx"))).array();
    ASSERT_EQ(sheets.size(), 2);
    // The reader gives an array of sheets, each with its rows, each row with its cells. Row 0 is
    // the heading, and without --order the attempts go by name.
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toArray()[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Андреев"));
    EXPECT_EQ(rows[2].toArray()[1].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("Борисова"));
    // Second sheet, first row below the heading, fourth cell: the given answer, which is right and
    // therefore has the fill checked below. endsWith leaves room for an alpha part in front of the
    // colour.
    const QJsonObject answer =
        sheets[1].toObject()[QStringLiteral("rows")].toArray()[1].toArray()[3].toObject();
    EXPECT_TRUE(answer[QStringLiteral("fill")].toString().endsWith(QStringLiteral("C6EFCE")));

    // The ending in capitals must be understood too. By date the attempt of 1 March comes before
    // that of 5 March, the reverse of their order by name.
    const ToolRun list =
        exportTo(QStringLiteral("список.PDF"), {QStringLiteral("--order"), QStringLiteral("date")});
    ASSERT_EQ(list.exitCode, 0) << list.errors.toStdString();
    const QStringList pages = OutsideReaders::pdfPages(out(QStringLiteral("список.PDF")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Электронный учебник: Ларвента")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Группа: все; даты: все")));
    EXPECT_LT(pages[0].indexOf(QStringLiteral("Борисова")), pages[0].indexOf(QStringLiteral("Андреев")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("стр. 1 из 1")));
}

TEST_F(ResultsCommandTest, AWrongOptionIsSaidAndNothingIsWritten) {
    // file is relative to the output folder, and said is a fragment of the expected error. The
    // last two rows have valid options that match no attempt: the group must be equal as a whole,
    // so ИВТ does not find ИВТ-21, and the dates start after the latest attempt.
    const struct {
        const char* file;
        QStringList options;
        const char* said;
    } cases[] = {
        {"итоги.txt", {}, "не понять формат"},
        {"итоги.csv", {QStringLiteral("--format"), QStringLiteral("ods")}, "формат бывает xlsx, csv или pdf"},
        {"итоги.csv",
         {QStringLiteral("--order"), QStringLiteral("grade")},
         "порядок бывает name, points или date"},
        {"итоги.csv",
         {QStringLiteral("--from"), QStringLiteral("2024-03-01")},
         "--from «2024-03-01» — не дата"},
        {"нет/итоги.csv", {}, "нет каталога"},
        {"итоги.xlsx",
         {QStringLiteral("--group"), QStringLiteral("ИВТ")},
         "Ни одна попытка не подходит под отбор (Группа: ИВТ; даты: все)."},
        {"итоги.csv",
         {QStringLiteral("--from"), QStringLiteral("07.03.2024"), QStringLiteral("--to"),
          QStringLiteral("31.12.2024")},
         "Ни одна попытка не подходит под отбор (Группа: все; даты: с 07.03.2024 по 31.12.2024)."},
    };
    for (const auto& c : cases) {
        const ToolRun run = exportTo(QString::fromUtf8(c.file), c.options);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.said))) << run.errors.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("Записано"))) << run.output.toStdString();
        // The folder is the same for all rounds, so a file left by one would also fail the later
        // ones. For "нет/итоги.csv" it shows that the missing folder is not created.
        EXPECT_EQ(entriesOf(output.path()), QStringList()) << c.file;
    }
    // The output folder exists but is no course folder, so the tool must refuse it by what it
    // holds and not by whether it is there.
    const ToolRun notADirectory = runTool({QStringLiteral("results"), QStringLiteral("export"), output.path(),
                                           out(QStringLiteral("итоги.csv"))});
    EXPECT_EQ(notADirectory.exitCode, 1);
    EXPECT_TRUE(notADirectory.errors.contains(QStringLiteral("это не рабочий каталог")))
        << notADirectory.errors.toStdString();
}

TEST_F(ResultsCommandTest, EveryFormatIsTheSameOnARussianDesktop) {
    // Workbooks and PDF files are compared by what a reader gets out of them, CSV files by their
    // bytes.
    struct Case {
        const char* name;
        std::function<QByteArray(const QString&)> read; // what of the file must not depend on the locale
    } cases[] = {
        {"итоги.xlsx",
         [](const QString& path) { return OutsideReaders::xlsx(path).toJson(QJsonDocument::Compact); }},
        {"итоги.csv", [](const QString& path) { return fileContents(path); }},
        {"итоги.pdf",
         [](const QString& path) { return OutsideReaders::pdfPages(path).join(u'\f').toUtf8(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray read[2];
        const QString locales[2] = {QStringLiteral("ru_RU.UTF-8"), QStringLiteral("C.UTF-8")};
        for (int k = 0; k < 2; ++k) {
            // The locale is part of the file name, so the second run does not meet the file of the
            // first.
            const QString path = out(locales[k] + QLatin1Char('-') + QString::fromUtf8(c.name));
            const ToolRun run = runToolIn(
                locales[k], {QStringLiteral("results"), QStringLiteral("export"), folder.path(), path});
            ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
            read[k] = c.read(path);
        }
        // Two failed readings could both be empty and so equal; this check rules that out.
        EXPECT_FALSE(read[0].isEmpty());
        EXPECT_EQ(read[0], read[1]);
    }
}

} // namespace
