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

    Built<QPlainTextEdit> sMemo1{this};
    Built<QLabel> sLabelFX1{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLabel> sLabelFX3{this};
    Built<QLabel> sLabelFX4{this};
    Built<QLabel> sLabelFX5{this};
    Built<QLineEdit> sEdit1{this};
    Built<QLineEdit> sEdit2{this};
    Built<QLineEdit> sEdit3{this};
    Built<QLineEdit> sEdit4{this};
    Built<QLineEdit> sEdit5{this};
    Built<QLabel> sLabelFX6{this};
    Built<QComboBox> sComboBox1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};
    // The mode: "0" neither, "1" add, "2" change.
    Built<QLabel> Label1{this};
    // The memo's own label, so that the question text is named like the answers are.
    Built<QLabel> questionLabel{this};

    Database ADOConnection1;
    TableCursor ADOTable1;
    CursorModel DataSource1;

    void sBitBtn2Click();
    void sComboBox1Change();
    void FormClose() override;

    // sEdit1 to sEdit5: the answers A to E.
    std::array<QLineEdit*, 5> answerEdits() const { return {sEdit1, sEdit2, sEdit3, sEdit4, sEdit5}; }

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    // Field and text of the question as the controls hold it, in the order of the table's fields.
    std::vector<std::pair<QString, QString>> typedQuestion() const;
    bool fitsItsFields();
    void postQuestion();

    FormRegistry& program;
};
