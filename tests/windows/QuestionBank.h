#pragma once

#include "data/CursorModel.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit12.h"
#include "windows/Unit13.h"
#include "windows/Unit14.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The question bank driven through its windows: "Тестер" in the main window opens the bank window,
// whose buttons open the editor and the search window. The grid's model is watched by Qt's model
// tester throughout.
class QuestionBank : public ::testing::Test {
protected:
    // One stored question: id, vopros, A to E, otvet.
    using Row = QStringList;

    // Starts the program and opens the bank window as a teacher would, from the menu.
    void start() {
        program = std::make_unique<RunningProgram>();
        modelTester.emplace(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        windows().Form1->N6->setVisible(true);
        program->trigger(windows().Form1->N6);
    }
    Program& windows() { return **program; }
    TForm12& editor() { return *windows().Form12; }
    TForm13& bank() { return *windows().Form13; }
    TForm14& search() { return *windows().Form14; }
    DataGrid& grid() { return *bank().DBGrid1; }
    CursorModel& model() { return editor().DataSource1; }
    TableCursor& questions() { return editor().ADOTable1; }
    RecordingServices& services() { return program->services; }

    void click(QPushButton* button) { program->click(button); }
    int currentRow() { return grid().currentIndex().row(); }
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }
    QString currentQuestion() { return questions().fieldText(QStringLiteral("vopros")); }

    // Fills the editor's controls as a user types them.
    void fillEditor(const QString& question, const QStringList& answers, const QString& right) {
        editor().sMemo1->setFocus();
        editor().sMemo1->selectAll();
        const QStringList lines = question.split(QLatin1Char('\n'));
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (line > 0) {
                program->pressKey(editor().sMemo1, Qt::Key_Return);
            }
            RunningProgram::typeText(editor().sMemo1, lines[line]);
        }
        for (int i = 0; i < 5; ++i) {
            editor().answerEdits()[size_t(i)]->selectAll();
            program->type(editor().answerEdits()[size_t(i)], answers.value(i));
        }
        editor().sComboBox1->lineEdit()->selectAll();
        program->type(editor().sComboBox1->lineEdit(), right);
    }

    // The table as it stands in the file, in stored order.
    std::vector<Row> stored() {
        std::vector<Row> rows;
        Statement select = folder.database().prepare(QStringLiteral(
            "SELECT id, vopros, \"A\", \"B\", \"C\", \"D\", \"E\", otvet FROM test ORDER BY id"));
        while (select.step()) {
            Row row;
            for (int column = 0; column < 8; ++column) {
                row << select.value(column).toString();
            }
            rows.push_back(row);
        }
        return rows;
    }

    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
    std::optional<QAbstractItemModelTester> modelTester;
};
