// Questions in and out through the main window's menu: the file dialog, the report shown before
// anything is written, the addition in one step, the bank window that shows the new rows, and the
// export of the whole bank.
#include "course/exchange/QuestionFile.h"
#include "data/CursorModel.h"
#include "data/TableCursor.h"
#include "tests/support/Printers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/ImportReportWindow.h"
#include "windows/Unit1.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit3.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QByteArray giftFile = "::Байт::Сколько бит в байте?{~2 =8 ~16}\n\n"
                            "Земля круглая.{T}\n\n"
                            "Столица Франции?{=Париж =Paris}\n";

// Each test gets a new directory with one user, one question and one GIFT file, and a program
// started on them. Nobody is logged in at the start, so a test that uses the exchange menu calls
// logIn() first.
class QuestionExchangeTest : public ::testing::Test {
protected:
    // The user, the question and the file are written before the program is constructed, so the
    // bank it starts with already has one row. That row is the 1 in the later counts of stored().
    void SetUp() override {
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        folder.addQuestion(QStringLiteral("Старый вопрос?"));
        folder.writeFile(QStringLiteral("q.gift"), giftFile);
        program = std::make_unique<RunningProgram>();
    }
    TForm1& main() { return *(*program)->Form1; }
    RecordingServices& services() { return program->services; }
    // Finds the report among the application's top-level windows, and returns null as long as none
    // has been made. A hidden report is found as well, so a test that wants it on the screen has
    // to ask isVisible() too.
    ImportReportWindow* reportWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* report = qobject_cast<ImportReportWindow*>(window)) {
                return report;
            }
        }
        return nullptr;
    }
    // Goes the way a user does: the menu item, both edits of Form3, then Enter in the second one.
    void logIn() {
        program->trigger(main().N12);
        program->type((*program)->Form3->sEdit1, QStringLiteral("admin"));
        program->type((*program)->Form3->sEdit2, QStringLiteral("secret"));
        program->pressKey((*program)->Form3->sEdit2, Qt::Key_Return);
    }
    // A timeout inside waitForTheReading() is recorded as a failure, but its ASSERT leaves only
    // that helper. The test goes on after this call, so it should check reportWindow() for null
    // before using it where a report may be absent.
    void importFile(const QString& name) {
        startImport(name);
        waitForTheReading();
    }
    // The name has to be set before the menu item is triggered, because the file dialog is
    // answered during the trigger. The call comes back while the file may still be being read;
    // tests that look at the reading itself use this instead of importFile().
    void startImport(const QString& name) {
        services().setNextFileName(folder.file(name));
        program->trigger(main().importQuestionsItem);
    }
    // The file is read on a thread of its own: its end reaches the window through the event loop.
    void waitForTheReading() {
        // The limit of 60000 ms turns a reading that never ends into a failed test instead of a
        // hanging one.
        QElapsedTimer waited;
        waited.start();
        while (main().readingQuestions() && waited.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_FALSE(main().readingQuestions());
        RunningProgram::settle();
    }
    // The progress dialog is looked up anew at each call as a child of the main window, and the
    // result is null when there is none. A kept pointer could outlive the dialog.
    QProgressDialog* progressWindow() { return main().findChild<QProgressDialog*>(); }
    // The button is found by its caption, so a changed caption gives null here. progressWindow()
    // is used without a check: the caller must first have asserted that it is not null.
    QPushButton* cancelReadingButton() {
        for (QPushButton* button : progressWindow()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Отмена")) {
                return button;
            }
        }
        return nullptr;
    }
    // Reads the rows straight from the database, not from the windows, so it shows what was really
    // written. Each row is joined with bars, and an empty C leaves two bars together, as in
    // "Верно|Неверно||A". Columns D and E are not compared. Ordering by id puts added questions
    // after the older ones.
    QStringList stored() {
        QStringList rows;
        Statement select =
            folder.database().prepare(QStringLiteral("SELECT vopros || '|' || \"A\" || '|' || \"B\" || '|' "
                                                     "|| \"C\" || '|' || otvet FROM test ORDER BY id"));
        while (select.step()) {
            rows << select.text(0);
        }
        return rows;
    }
    // Takes column 0 of the model in Form12, which is what the bank window has loaded. It can
    // differ from stored() until that data is read again.
    QStringList bankGridQuestions() {
        CursorModel& model = (*program)->Form12->DataSource1;
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            shown << model.index(row, 0).data().toString();
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the program ends before its directory goes.
    // Swapping these two lines would take the files away from a running program.
    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};

TEST_F(QuestionExchangeTest, TheMenuItemsComeAndGoWithTheTester) {
    const auto shown = [this] {
        // The first sign is made a QString so that the + operators join text. The three places
        // stand for N6, import and export, in that order.
        return QString(QLatin1Char(main().N6->isVisible() ? '+' : '-')) +
               QLatin1Char(main().importQuestionsItem->isVisible() ? '+' : '-') +
               QLatin1Char(main().exportQuestionsItem->isVisible() ? '+' : '-');
    };
    EXPECT_EQ(shown(), QStringLiteral("---"));
    logIn();
    EXPECT_EQ(shown(), QStringLiteral("+++"));
    EXPECT_EQ(main().importQuestionsItem->text(), QStringLiteral("Импорт вопросов…"));
    EXPECT_EQ(main().exportQuestionsItem->text(), QStringLiteral("Экспорт вопросов…"));
    program->trigger(main().N13);
    EXPECT_EQ(shown(), QStringLiteral("---"));
}

TEST_F(QuestionExchangeTest, TheReportShowsBeforeAnythingIsWrittenAndCancelWritesNothing) {
    EXPECT_EQ(reportWindow(), nullptr) << "the report window is made at its first use, not at start-up";
    logIn();
    importFile(QStringLiteral("q.gift"));
    EXPECT_EQ(services().fileDialogs.size(), 1);
    // value(0) gives an empty string if no dialog was recorded, so this check fails without
    // reading past the end of the list.
    EXPECT_TRUE(services().fileDialogs.value(0).startsWith(QStringLiteral("Импорт вопросов||")));
    ImportReportWindow* report = reportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->isActive());
    EXPECT_TRUE(report->fileLabel->text().contains(QStringLiteral("(GIFT)")));
    EXPECT_EQ(report->summaryLabel->text(), QStringLiteral("Будет добавлено: 2. Пропущено: 1."));
    EXPECT_EQ(report->linesMemo->toPlainText(),
              QStringLiteral("Пропущен: строка 5: короткий ответ (в блоке только правильные ответы)"));
    EXPECT_EQ(report->linesLabel->buddy(), report->linesMemo);
    EXPECT_EQ(stored().size(), 1) << "nothing is written before «Добавить»";

    program->click(report->cancelImportButton);
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_TRUE(services().errors.isEmpty());
}

TEST_F(QuestionExchangeTest, AReadingUnderWayShowsItsProgressWhileTheWindowsStayLive) {
    logIn();
    // The work is held before the import starts. Otherwise the small file could be read to its end
    // before the checks below look at the progress window.
    services().holdWork();
    startImport(QStringLiteral("q.gift"));
    EXPECT_TRUE(main().readingQuestions()) << "the menu command has returned with the reading under way";
    ASSERT_NE(progressWindow(), nullptr);
    EXPECT_TRUE(progressWindow()->isVisible());
    EXPECT_EQ(progressWindow()->labelText(), QStringLiteral("Чтение файла вопросов «q.gift»…"));
    EXPECT_NE(cancelReadingButton(), nullptr);
    EXPECT_EQ(reportWindow(), nullptr);

    services().releaseWork();
    waitForTheReading();
    EXPECT_EQ(progressWindow(), nullptr);
    ASSERT_NE(reportWindow(), nullptr);
    EXPECT_TRUE(reportWindow()->isVisible());
    EXPECT_EQ(reportWindow()->summaryLabel->text(), QStringLiteral("Будет добавлено: 2. Пропущено: 1."));
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(QuestionExchangeTest, CancellingAReadingUnderWayShowsNothingAndLeavesTheBankUnchanged) {
    logIn();
    services().holdWork();
    startImport(QStringLiteral("q.gift"));
    ASSERT_NE(progressWindow(), nullptr);
    ASSERT_NE(cancelReadingButton(), nullptr);
    program->click(cancelReadingButton());
    // Both outcomes are accepted after the cancel: the dialog may be gone already, or still exist
    // but be hidden.
    EXPECT_FALSE(progressWindow() && progressWindow()->isVisible());

    services().releaseWork(); // the reading goes on to its end, and what it read is dropped
    waitForTheReading();
    EXPECT_EQ(reportWindow(), nullptr);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(services().messages.isEmpty()) << services().messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(services().errors.isEmpty());

    importFile(QStringLiteral("q.gift")); // and the next import reads the file anew
    ASSERT_NE(reportWindow(), nullptr);
    EXPECT_EQ(reportWindow()->summaryLabel->text(), QStringLiteral("Будет добавлено: 2. Пропущено: 1."));
}

TEST_F(QuestionExchangeTest, AddWritesEveryQuestionAndTheBankWindowShowsThemWhenOpenedAgain) {
    logIn();
    // The bank window is opened once before the import, so its model has already loaded the single
    // old row. Only then does the second opening prove that the rows are read again.
    program->trigger(main().N6);
    TForm13& bank = *(*program)->Form13;
    EXPECT_EQ(bankGridQuestions(), QStringList{QStringLiteral("Старый вопрос?")});
    bank.close();

    importFile(QStringLiteral("q.gift"));
    program->click(reportWindow()->addButton);
    EXPECT_FALSE(reportWindow()->isVisible());
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Добавлено: 2. Пропущено: 1.")});
    // In the first new row the answers keep their order in the file: 2, 8 and 16 become A, B and
    // C, so the right answer 8 gives B. The true statement becomes the pair Верно and Неверно with
    // A as the right one.
    EXPECT_EQ(
        stored(),
        (QStringList{QStringLiteral("Старый вопрос?|Старый вопрос? a|Старый вопрос? b|Старый вопрос? c|A"),
                     QStringLiteral("Сколько бит в байте?|2|8|16|B"),
                     QStringLiteral("Земля круглая.|Верно|Неверно||A")}));

    program->trigger(main().N6);
    EXPECT_TRUE(bank.isVisible());
    EXPECT_EQ(bankGridQuestions(),
              (QStringList{QStringLiteral("Старый вопрос?"), QStringLiteral("Сколько бит в байте?"),
                           QStringLiteral("Земля круглая.")}));

    // The same file again: every question is a duplicate now, and «Добавить» cannot be pressed.
    services().messages.clear();
    importFile(QStringLiteral("q.gift"));
    // The three skipped are the two questions just added and the short answer, which cannot be
    // imported at any time.
    EXPECT_EQ(reportWindow()->summaryLabel->text(), QStringLiteral("Будет добавлено: 0. Пропущено: 3."));
    EXPECT_FALSE(reportWindow()->addButton->isEnabled());
    EXPECT_EQ(stored().size(), 3);
    EXPECT_TRUE(services().errors.isEmpty()) << services().errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QuestionExchangeTest, AChangeStartedInTheBankIsNeverWrittenBehindTheTeachersBack) {
    logIn();
    TableCursor& questions = (*program)->Form12->ADOTable1;
    // The edit is begun and a field is changed, but nothing is posted, so the database still holds
    // the old row while the cursor is in its editing state.
    questions.edit();
    questions.setFieldText(QStringLiteral("vopros"), QStringLiteral("Правка, ещё не сохранённая"));
    importFile(QStringLiteral("q.gift"));
    program->click(reportWindow()->addButton);
    ASSERT_EQ(services().messages.size(), 1);
    EXPECT_TRUE(services().messages[0].startsWith(QStringLiteral("В банке вопросов начато изменение")));
    EXPECT_TRUE(reportWindow()->isVisible()) << "the report stays, to add once the change is saved";
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(questions.isEditing());
    // Dropping the edit is enough for the same report to be added without reading the file again:
    // 1 old row and 2 new ones make 3.
    questions.cancel();
    program->click(reportWindow()->addButton);
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(QuestionExchangeTest, AQuestionThatReachedTheBankWhileTheReportWasOpenIsNotAddedTwice) {
    logIn();
    importFile(QStringLiteral("q.gift"));
    EXPECT_EQ(reportWindow()->summaryLabel->text(), QStringLiteral("Будет добавлено: 2. Пропущено: 1."));
    // The row goes into the database behind the open report, whose summary still says 2 and 1. The
    // add compares with the bank once more, so the result becomes 1 added and 2 skipped, and the
    // bank holds 1 + 1 + 1 = 3 rows.
    folder.addQuestion(QStringLiteral("Земля круглая."));
    program->click(reportWindow()->addButton);
    EXPECT_EQ(services().messages, QStringList{QStringLiteral("Добавлено: 1. Пропущено: 2.")});
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(QuestionExchangeTest, AFileThatCannotBeReadGetsAMessageAndNoReport) {
    logIn();
    // The length is given because the data contains zero bytes; without it QByteArray would stop
    // at the first one and the file would be shorter.
    folder.writeFile(QStringLiteral("picture.txt"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    folder.writeFile(QStringLiteral("bomb.xml"),
                     "<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaa\">]><quiz>&a;</quiz>");
    // One element with 300000 attributes. The number in each name keeps the names different, since
    // XML does not allow an attribute to be repeated and the file would then be refused for that
    // reason instead.
    QString crowded = QStringLiteral("<quiz><question type=\"essay\"");
    for (int i = 0; i < 300000; ++i) {
        crowded += QStringLiteral(" a%1=\"\"").arg(i);
    }
    folder.writeFile(QStringLiteral("crowded.xml"), (crowded + QStringLiteral("/></quiz>")).toUtf8());
    for (const char* name : {"picture.txt", "bomb.xml", "crowded.xml"}) {
        SCOPED_TRACE(name);
        services().messages.clear();
        importFile(QLatin1String(name));
        ASSERT_EQ(services().messages.size(), 1);
        // Only the beginning with the full path is compared, because the reason that follows
        // differs from file to file.
        EXPECT_TRUE(services().messages[0].startsWith(
            QStringLiteral("Файл «%1» не прочитан: ").arg(folder.file(QLatin1String(name)))))
            << services().messages[0].toStdString();
        EXPECT_EQ(reportWindow(), nullptr);
        EXPECT_EQ(stored().size(), 1);
    }
    services().messages.clear();
    program->trigger(main().importQuestionsItem); // the dialog cancelled
    EXPECT_TRUE(services().messages.isEmpty());
    EXPECT_EQ(reportWindow(), nullptr);
    EXPECT_TRUE(services().errors.isEmpty());
}

TEST_F(QuestionExchangeTest, ExportWritesTheWholeBankAndSaysWhatWasLeftOut) {
    // These rows become records 2 and 3. Record 2 names C as right while C is empty, so it cannot
    // be written. Record 3 has a gap at B: its C moves up to B and the right answer moves with it,
    // which earns a remark but not a refusal.
    folder.execute(
        QStringLiteral("INSERT INTO test (vopros, \"A\", \"B\", \"C\", \"D\", \"E\", otvet) VALUES "
                       "('Без ответа', 'да', 'нет', '', '', '', 'C'), "
                       "('С пропуском', 'да', '', 'нет', '', '', 'C')"));
    logIn();
    const QString file = folder.file(QStringLiteral("bank.xml"));
    services().setNextFileName(file);
    program->trigger(main().exportQuestionsItem);
    EXPECT_TRUE(
        services().fileDialogs.value(0).startsWith(QStringLiteral("Экспорт вопросов||Moodle XML (*.xml)")));
    EXPECT_EQ(
        services().messages,
        QStringList{QStringLiteral("В файл «%1» (Moodle XML) записано вопросов: 2.\nНе записаны (1):\n"
                                   "запись 2 («Без ответа»): правильный ответ C указывает на пустой вариант\n"
                                   "Замечания (1):\nзапись 3 («С пропуском»): варианты сдвинуты: C → B")
                        .arg(file)});
    // The file is read back with the importer's own reader, so the check covers the content and
    // not just the message. Two of the three records were written.
    const exchange::QuestionFile back = exchange::readQuestionFile(file);
    ASSERT_EQ(back.questions.size(), 2u);
    EXPECT_EQ(back.questions[0].question->text, QStringLiteral("Старый вопрос?"));

    services().messages.clear();
    // The format follows from the ending of the name. An unknown ending is refused before a file
    // is created, which the check on bank.csv below confirms.
    services().setNextFileName(folder.file(QStringLiteral("bank.csv")));
    program->trigger(main().exportQuestionsItem);
    EXPECT_EQ(services().messages,
              QStringList{QStringLiteral("Имя файла должно кончаться на .xml (Moodle XML), "
                                         ".gift (GIFT) или .txt (Aiken).")});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("bank.csv"))));
    EXPECT_TRUE(services().errors.isEmpty());
}

} // namespace
