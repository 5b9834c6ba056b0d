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
    BuiltRow<PressButton, Grading::questionCount> questionButtons{this};
    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit1{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLineEdit> sEdit2{this};
    Built<QLabel> sLabelFX3{this};
    Built<QLineEdit> sEdit3{this};
    Built<QPlainTextEdit> sMemo1{this};
    // sSpeedButton1 ("A") to sSpeedButton5 ("E"): answer button m is answerButtons[m - 1].
    BuiltRow<QPushButton, 5> answerButtons{this};
    Built<QLabel> Label1{this};
    Built<QLabel> Label2{this};
    Built<QPushButton> sBitBtn46{this};
    Built<ListBox> ListBox1{this};
    Built<QPushButton> Button1{this};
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
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    int answerPoints();
    void writeSummary(const QString& path);

    FormRegistry& program;
};
