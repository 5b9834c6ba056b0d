#pragma once

#include "data/CursorModel.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

class FormRegistry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The question editor: one question of the bank, its five answers and the letter of the right one,
// added or changed in the mode the bank window set in the hidden mode label. It owns the question
// cursor and the data source over it that the bank window's grid shows.
class TForm12 : public Form {
    Q_OBJECT
public:
    explicit TForm12(FormRegistry& program);

    QPlainTextEdit* sMemo1 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QLabel* sLabelFX4 = nullptr;
    QLabel* sLabelFX5 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QLineEdit* sEdit3 = nullptr;
    QLineEdit* sEdit4 = nullptr;
    QLineEdit* sEdit5 = nullptr;
    QLabel* sLabelFX6 = nullptr;
    QComboBox* sComboBox1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    // The mode: "0" neither, "1" add, "2" change.
    QLabel* Label1 = nullptr;
    // The memo's own label, so that the question text is named like the answers are.
    QLabel* questionLabel = nullptr;

    Database ADOConnection1;
    TableCursor ADOTable1;
    CursorModel DataSource1;

    void sBitBtn2Click();
    void sComboBox1Change();
    void FormClose() override;

    // sEdit1 to sEdit5: the answers A to E.
    std::array<QLineEdit*, 5> answerEdits() const { return {sEdit1, sEdit2, sEdit3, sEdit4, sEdit5}; }

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    // Field and text of the question as the controls hold it, in the order of the table's fields.
    std::vector<std::pair<QString, QString>> typedQuestion() const;
    bool fitsItsFields();
    void postQuestion();

    FormRegistry& program;
};
