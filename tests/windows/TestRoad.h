/*
 * Fixture that takes a test attempt through the program's windows by clicks and typing, and reads
 * back what they show and the result file they leave. start() has to come first, since the
 * accessors go through a program pointer that is null until then. signIn() then leads to the
 * testing window, on which drawn(), question() and answer() act.
 */
#pragma once

#include "core/CodePage.h"
#include "platform/ui/Controls.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestDirectory.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit8.h"
#include "windows/Unit9.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <memory>

// A test attempt driven through the windows: main window, registration, testing, score.
class TestRoad : public ::testing::Test {
protected:
    void start() { program = std::make_unique<RunningProgram>(); }
    Program& windows() { return **program; }
    TForm8& testing() { return *windows().Form8; }
    TForm9& score() { return *windows().Form9; }
    TForm10& registration() { return *windows().Form10; }
    RecordingServices& services() { return program->services; }

    void signIn(const QString& group, const QString& surname, const QString& name) {
        program->click(windows().Form1->sBitBtn5);
        program->type(registration().sEdit1, group);
        program->type(registration().sEdit2, surname);
        program->type(registration().sEdit3, name);
        program->click(registration().sBitBtn2);
    }
    // Replaces the draw with known question ids and shows question 1 of them.
    void drawn(const std::vector<int>& ids) {
        testing().ListBox1->clear();
        // Fills 40 places by going round the ids: {7, 9} gives 7, 9, 7, 9 and so on. The list must
        // not be empty, as the remainder would divide by zero.
        for (int i = 0; i < 40; ++i) {
            testing().ListBox1->addItem(QString::number(ids[size_t(i) % ids.size()]));
        }
        question(1);
    }
    // Questions count from 1, the buttons from 0.
    void question(int k) { program->click(testing().questionButtons[size_t(k - 1)]); }
    // Takes a capital Latin letter: 'C' minus 'A' is button 2.
    void answer(char letter) { program->click(testing().answerButtons[size_t(letter - 'A')]); }
    // The answered counter of the testing window, and the score window's points, percentage, grade.
    QString counter() { return testing().Label2->text(); }
    QString points() { return score().sLabelFX2->text(); }
    QString percentage() { return score().sLabelFX7->text(); }
    QString grade() { return score().sLabelFX6->text(); }
    QStringList memo() { return testing().sMemo1->toPlainText().split(QLatin1Char('\n')); }
    QString boldAnswers() {
        QString bold;
        for (QPushButton* button : testing().answerButtons) {
            if (isBold(button)) {
                bold += button->text();
            }
        }
        return bold;
    }
    QByteArray resultFile(const QString& stem) {
        return folder.readFile(QStringLiteral("usersfile/") + stem + QStringLiteral(".dat"));
    }
    QStringList resultLines(const QString& stem) {
        QStringDecoder windows1251(codepage::windows1251);
        QStringList lines = QString(windows1251.decode(resultFile(stem))).split(QStringLiteral("\r\n"));
        // The split leaves an empty piece after the final line end: "a\r\nb\r\n" gives a, b and an
        // empty string. Dropping it relies on the file ending with a line end.
        lines.removeLast();
        return lines;
    }

    TestDirectory folder;
    std::unique_ptr<RunningProgram> program;
};
