#pragma once

#include "course/Grading.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

#include <QStringList>
#include <array>

class ListBox;
class PressButton;
class FormRegistry;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The testing window: forty question buttons, the question with its five answers, the five answer
// buttons and the answered counter. Every answer rewrites the attempt's result file; closing the
// window ends the attempt and scores it.
class TForm8 : public Form {
    Q_OBJECT
public:
    explicit TForm8(FormRegistry& program);

    // sBitBtn6 ("1") to sBitBtn45 ("40"): question button k is questionButtons[k - 1].
    std::array<PressButton*, Grading::questionCount> questionButtons{};
    QLabel* sLabelFX1 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QLineEdit* sEdit3 = nullptr;
    QPlainTextEdit* sMemo1 = nullptr;
    // sSpeedButton1 ("A") to sSpeedButton5 ("E"): answer button m is answerButtons[m - 1].
    std::array<QPushButton*, 5> answerButtons{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* sBitBtn46 = nullptr;
    ListBox* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    Database ADOConnection1;
    TableCursor ADOTable1;

    // Lines 1 to 40: the answer lines of the question buttons; 41 to 43: group, surname, first name.
    QStringList ResultLines;
    QString TakerName;
    int ChosenAnswer = 0;

    // sBitBtn6Click to sBitBtn45Click: question button k, from 1 to 40.
    void sBitBtnClick(int k);
    // sSpeedButton1Click to sSpeedButton5Click: answer button m, from 1 ("A") to 5 ("E").
    void sSpeedButtonClick(int m);
    void Button1Click();
    void sBitBtn46Click();
    void FormClose() override;

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    void countPoints();
    void writeSummary(const QString& path);

    FormRegistry& program;
};
