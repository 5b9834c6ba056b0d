#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

class FormRegistry;
class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The users window: the teacher accounts. It lists the login names, shows one account in its edits
// and adds, changes and deletes accounts; closing it after changes offers the data copy.
class TForm2 : public Form {
    Q_OBJECT
public:
    explicit TForm2(FormRegistry& program);

    Built<ListBox> ListBox1{this};
    Built<QLabel> sLabelFX4{this};
    Built<QLineEdit> sEdit4{this};
    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit1{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLineEdit> sEdit2{this};
    Built<QLabel> sLabelFX3{this};
    Built<QComboBox> sComboBox1{this};
    // The change counter; hidden.
    Built<QLabel> Label1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn2{this};
    Built<QPushButton> sBitBtn3{this};
    Built<QPushButton> sBitBtn5{this};
    Built<QPushButton> sBitBtn6{this};
    Built<QPushButton> sBitBtn4{this};
    Database ADOConnection1;
    TableCursor ADOTable1;

    // The number of accounts as the latest list refill counted them.
    qint32 UserCount = 0;

    void FormActivate() override;
    void ListBox1Click();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();
    void sBitBtn5Click();
    void sBitBtn6Click();
    void FormClose() override;

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    bool someFieldEmpty() const;
    bool currentAccountIsNamed(const QString& login);
    void writeAccount();
    void countChange();

    FormRegistry& program;
};
