#include "TestRoad.h"
#include "tests/support/AttemptFiles.h"
#include "tests/support/Files.h"
#include "tests/support/OutsideReaders.h"
#include "windows/ResultsExportDialog.h"
#include "windows/Unit3.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

namespace {

// A session of two attempts taken through the windows, one older attempt of another group and a file
// that is no result, then the teacher takes the results out.
class ResultsExportWindowTest : public TestRoad {
protected:
    // C is the right answer to all forty questions, so an attempt's points are simply the number
    // of C's given. The files are laid down before start(), and the two live attempts need the
    // running program.
    void SetUp() override {
        folder.addUser(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Администратор"));
        for (int i = 1; i <= 40; ++i) {
            folder.addQuestion(QStringLiteral("Вопрос %1").arg(i), QStringLiteral("C"));
        }
        // Another group and another month than the live attempts, so that both the group and the
        // dates can shut it out. It has 30 points but no answer lines.
        writeAttemptFile(folder.file(QStringLiteral("usersfile")), {QStringLiteral("Борисова"),
                                                                    QStringLiteral("Анна"),
                                                                    QStringLiteral("ПМ-11"),
                                                                    30,
                                                                    QDate(2026, 11, 2),
                                                                    {}});
        // Has the extension of a result file but not its content: each opening of the dialog
        // reports it as an error, which the error counts in the tests include.
        folder.writeFile(QStringLiteral("usersfile/заметки.dat"), QByteArray("не результат"));
        start();
        // The letters alternate, so every second answer is right: 20 points. Petrova's single C is
        // given to all questions: 40 points.
        takeTest(QStringLiteral("Иванов"), QStringLiteral("Иван"), "CD");
        takeTest(QStringLiteral("Петрова"), QStringLiteral("Мария"), "C");
    }

    // One attempt as a student makes it, the letters given in turn to the 40 questions.
    void takeTest(const QString& surname, const QString& name, const char* letters) {
        signIn(QStringLiteral("ИВТ-21"), surname, name);
        ASSERT_TRUE(testing().isActive());
        const int count = int(qstrlen(letters));
        for (int k = 0; k < 40; ++k) {
            QTest::keyClick(&testing(), Qt::Key(Qt::Key_A + (letters[k % count] - 'A')));
            QTest::keyClick(&testing(), Qt::Key_PageDown);
            RunningProgram::settle();
        }
        program->click(testing().sBitBtn46);
        ASSERT_TRUE(score().isActive());
        QTest::keyClick(&score(), Qt::Key_Return);
        RunningProgram::settle();
    }
    void logIn() {
        program->trigger(windows().Form1->N12);
        program->type(windows().Form3->sEdit1, QStringLiteral("admin"));
        program->type(windows().Form3->sEdit2, QStringLiteral("secret"));
        program->pressKey(windows().Form3->sEdit2, Qt::Key_Return);
    }
    ResultsExportDialog& dialog() { return windows().resultsExportDialog(); }
    // Opens the dialog from the menu and chooses in it.
    void choose(QAction* item, const QString& group, const QString& from, const QString& to, int order) {
        services().errors.clear();
        program->trigger(item);
        ASSERT_TRUE(dialog().isActive());
        dialog().filter->groupBox->setCurrentIndex(dialog().filter->groupBox->findText(group));
        program->type(dialog().filter->fromEdit, from);
        program->type(dialog().filter->toEdit, to);
        dialog().orderBox->setCurrentIndex(order);
    }
};

TEST_F(ResultsExportWindowTest, TheItemsAreTheTeachersAndTheDialogIsMadeAtFirstUse) {
    TForm1& main = *windows().Form1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("ResultsExportDialog")) << "made at start-up";
    }
    EXPECT_EQ(main.exportResults->text(), QStringLiteral("Экспорт результатов…"));
    EXPECT_EQ(main.printResults->text(), QStringLiteral("Печать результатов…"));
    EXPECT_TRUE(main.N9->actions().contains(main.exportResults));
    EXPECT_TRUE(main.N9->actions().contains(main.printResults));
    const auto shown = [&main] {
        return QString::fromLatin1("%1%2%3")
            .arg(main.N6->isVisible())
            .arg(main.exportResults->isVisible())
            .arg(main.printResults->isVisible());
    };
    EXPECT_EQ(shown(), QStringLiteral("000"));
    logIn();
    EXPECT_EQ(shown(), QStringLiteral("111"));
    program->trigger(main.N13);
    EXPECT_EQ(shown(), QStringLiteral("000"));

    // Opened from the menu, every choice shows what it means.
    logIn();
    program->trigger(main.exportResults);
    ASSERT_TRUE(dialog().isActive());
    EXPECT_EQ(dialog().filter->groupBox->currentText(), QStringLiteral("Все группы"));
    EXPECT_EQ(dialog().orderBox->currentText(), QStringLiteral("по фамилии и имени"));
    EXPECT_EQ(RunningProgram::entries(dialog().orderBox),
              (QStringList{QStringLiteral("по фамилии и имени"), QStringLiteral("по баллам"),
                           QStringLiteral("по дате")}));
    EXPECT_TRUE(dialog().filter->fromEdit->text().isEmpty());
    EXPECT_TRUE(dialog().filter->toEdit->text().isEmpty());
}

TEST_F(ResultsExportWindowTest, AGroupByPointsGoesToACsvFileNamedWithoutItsExtension) {
    logIn();
    choose(windows().Form1->exportResults, QStringLiteral("ИВТ-21"), QString(), QString(), 1);
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Экспорт результатов"));
    EXPECT_EQ(RunningProgram::entries(dialog().filter->groupBox),
              (QStringList{QStringLiteral("Все группы"), QStringLiteral("ПМ-11"), QStringLiteral("ИВТ-21")}));
    EXPECT_EQ(services().errors, QStringList()) << "the refused file is named with what was written";
    for (QLabel* label : {dialog().filter->groupLabel, dialog().filter->fromLabel, dialog().filter->toLabel,
                          dialog().orderLabel}) {
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }

    const QString chosen = folder.file(QStringLiteral("итоги"));
    services().setNextSaveChoice({chosen, QStringLiteral("CSV, разделитель «;» (*.csv)")});
    program->click(dialog().goButton);
    ASSERT_EQ(services().fileDialogs.size(), 1);
    EXPECT_TRUE(services().fileDialogs[0].startsWith(QStringLiteral("Экспорт результатов|") +
                                                     folder.file(QStringLiteral("Результаты ИВТ-21.xlsx"))))
        << services().fileDialogs[0].toStdString();
    const OutsideReaders::CsvReading csv = OutsideReaders::csv(chosen + QStringLiteral(".csv"));
    const QList<QStringList> expected = {
        {QStringLiteral("Группа"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Баллы"),
         QStringLiteral("Процент"), QStringLiteral("Оценка"), QStringLiteral("Дата"), QStringLiteral("Файл")},
        {QStringLiteral("ИВТ-21"), QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("20"),
         QStringLiteral("50"), QStringLiteral("3"), QStringLiteral("20.12.2026"),
         QStringLiteral("Иванов Иван.dat")},
        {QStringLiteral("ИВТ-21"), QStringLiteral("Петрова"), QStringLiteral("Мария"), QStringLiteral("40"),
         QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("20.12.2026"),
         QStringLiteral("Петрова Мария.dat")},
    };
    EXPECT_EQ(csv.rows, expected);
    // First what was written, then the file left out, under a warning: never an error box.
    ASSERT_EQ(services().warnings.size(), 1);
    EXPECT_TRUE(services().warnings[0].startsWith(
        QStringLiteral("Записано попыток: 2.\nФайл: ") +
        QDir::toNativeSeparators(chosen + QStringLiteral(".csv")) +
        QStringLiteral("\n\nЭти файлы из папки usersfile не попали в выгрузку:\n«заметки.dat»: ")))
        << services().warnings[0].toStdString();
    EXPECT_EQ(services().errors, QStringList());
    EXPECT_FALSE(services().messages.join(u'\n').contains(QStringLiteral("Записано")));
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(ResultsExportWindowTest, EveryGroupGoesToAWorkbookWithTheRightAnswersMarked) {
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("usersfile/заметки.dat"))));
    logIn();
    choose(windows().Form1->exportResults, QStringLiteral("Все группы"), QString(), QString(), 0);
    const QString chosen = folder.file(QStringLiteral("итоги.xlsx"));
    // The extension typed decides, whichever filter was left chosen.
    services().setNextSaveChoice({chosen, QStringLiteral("Документ PDF (*.pdf)")});
    program->click(dialog().goButton);
    const QJsonArray sheets = OutsideReaders::xlsx(chosen).array();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray rows = sheets[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    QStringList surnames;
    for (qsizetype row = 1; row < rows.size(); ++row) {
        surnames << rows[row].toArray()[1].toObject()[QStringLiteral("value")].toString();
    }
    EXPECT_EQ(surnames,
              (QStringList{QStringLiteral("Борисова"), QStringLiteral("Иванов"), QStringLiteral("Петрова")}));
    const QJsonArray answers = sheets[1].toObject()[QStringLiteral("rows")].toArray();
    const auto marked = [&answers](int row) {
        int right = 0;
        for (const QJsonValue& cell : answers[row].toArray()) {
            right += cell.toObject()[QStringLiteral("fill")].toString().endsWith(QStringLiteral("C6EFCE"));
        }
        return right;
    };
    EXPECT_EQ(marked(1), 0) << "no answer lines";
    EXPECT_EQ(marked(2), 20);
    EXPECT_EQ(marked(3), 40);
    // Every file read: a plain message.
    EXPECT_EQ(services().messages.back(),
              QStringLiteral("Записано попыток: 3.\nФайл: ") + QDir::toNativeSeparators(chosen));
    EXPECT_EQ(services().warnings, QStringList());
}

TEST_F(ResultsExportWindowTest, ABadDateAnEmptyChoiceAndACancelledDialogWriteNothing) {
    logIn();
    choose(windows().Form1->exportResults, QStringLiteral("Все группы"), QStringLiteral("32.12.2026"),
           QString(), 0);
    program->click(dialog().goButton);
    EXPECT_EQ(
        services().messages.back(),
        QStringLiteral("«32.12.2026» — не дата. Введите дату как ДД.ММ.ГГГГ или оставьте поле пустым."));
    EXPECT_TRUE(dialog().filter->fromEdit->hasFocus());

    dialog().filter->fromEdit->clear();
    program->type(dialog().filter->fromEdit, QStringLiteral("21.12.2026"));
    program->click(dialog().goButton);
    EXPECT_EQ(services().messages.back(),
              QStringLiteral("Ни одна попытка не подходит под отбор (Группа: все; даты: с 21.12.2026)."));
    EXPECT_TRUE(services().fileDialogs.isEmpty());
    EXPECT_TRUE(dialog().isVisible());
    // The print alike: no preview, the dialog stays for another choice.
    dialog().close();
    dialog().filter->fromEdit->clear();
    choose(windows().Form1->printResults, QStringLiteral("ИВТ-21"), QStringLiteral("01.11.2026"),
           QStringLiteral("30.11.2026"), 0);
    program->click(dialog().goButton);
    EXPECT_EQ(services().messages.back(),
              QStringLiteral("Ни одна попытка не подходит под отбор (Группа: ИВТ-21; "
                             "даты: с 01.11.2026 по 30.11.2026)."));
    EXPECT_TRUE(services().previews.isEmpty());
    EXPECT_TRUE(dialog().isVisible());
    dialog().close();
    dialog().filter->toEdit->clear();
    choose(windows().Form1->exportResults, QStringLiteral("Все группы"), QString(), QString(), 0);

    dialog().filter->fromEdit->clear();
    program->type(dialog().filter->fromEdit, QStringLiteral("01.11.2026"));
    program->type(dialog().filter->toEdit, QStringLiteral("30.11.2026"));
    program->click(dialog().goButton); // the file dialog is cancelled: nothing was told it
    EXPECT_EQ(services().fileDialogs.size(), 1);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(entriesOf(folder.path()).filter(QStringLiteral("Результаты")), QStringList());
    EXPECT_EQ(services().errors, QStringList());
    EXPECT_EQ(services().warnings, QStringList());

    // A folder where the file would go: the error box says so and the dialog stays for another name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("итоги.csv")));
    services().setNextSaveChoice({folder.file(QStringLiteral("итоги.csv")), QString()});
    program->click(dialog().goButton);
    ASSERT_EQ(services().errors.size(), 1);
    EXPECT_TRUE(services().errors[0].contains(QStringLiteral("каталог")))
        << services().errors[0].toStdString();
    EXPECT_EQ(services().warnings, QStringList());
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(ResultsExportWindowTest, PrintingShowsThePreviewOfTheList) {
    logIn();
    choose(windows().Form1->printResults, QStringLiteral("ИВТ-21"), QStringLiteral("20.12.2026"),
           QStringLiteral("20.12.2026"), 2);
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Печать результатов"));
    EXPECT_EQ(dialog().goButton->text(), QStringLiteral("Печать…"));
    program->click(dialog().goButton);
    EXPECT_EQ(services().previews, QStringList{QStringLiteral("Печать результатов")});
    const QString pdf = folder.file(QStringLiteral("preview.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(services().previewedPdf);
    file.close();
    const QStringList pages = OutsideReaders::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const QString& text :
         {QStringLiteral("Электронный учебник: Ларвента"),
          QStringLiteral("Группа: ИВТ-21; даты: с 20.12.2026 по 20.12.2026"),
          QStringLiteral("Напечатано: 20.12.2026"), QStringLiteral("Иванов"), QStringLiteral("Петрова"),
          QStringLiteral("стр. 1 из 1"),
          QStringLiteral("Попыток: 2; средний балл: 30,0; оценки: «5» — 1, «4» — 0, «3» — 1, «2» — 0")}) {
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString();
    }
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Борисова")));
    ASSERT_EQ(services().warnings.size(), 1);
    EXPECT_TRUE(services().warnings[0].startsWith(QStringLiteral(
        "Попыток в списке: 2.\n\nЭти файлы из папки usersfile не попали в список:\n«заметки.dat»: ")))
        << services().warnings[0].toStdString();
    EXPECT_EQ(services().errors, QStringList());
    EXPECT_FALSE(dialog().isVisible());
}

} // namespace
