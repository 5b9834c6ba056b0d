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

    ListBox* ListBox1 = nullptr;
    QLabel* sLabelFX4 = nullptr;
    QLineEdit* sEdit4 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QComboBox* sComboBox1 = nullptr;
    // The change counter; hidden.
    QLabel* Label1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn5 = nullptr;
    QPushButton* sBitBtn6 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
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
    void createControls();
    void placeControls();
    void connectHandlers();
    bool someFieldEmpty() const;
    bool currentAccountIsNamed(const QString& login);
    void writeAccount();
    void countChange();

    FormRegistry& program;
};
