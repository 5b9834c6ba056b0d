#pragma once

#include "course/ResultsIndex.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

#include <vector>

class ListBox;
class FormRegistry;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The results window: the recorded attempts of usersfile by name, the summary of the chosen one,
// three orderings, a search by the beginning of the name, and for teachers the deletion of results.
// Each activation rebuilds the results index in the table vremen (ResultsIndex), from which the
// details and the search are answered.
class TForm11 : public Form {
    Q_OBJECT
public:
    explicit TForm11(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1; // vremen
    TableCursor ADOTable2; // test: opened, never read
    // What the activations learnt of usersfile and of vremen; after the cursor, which it listens to.
    ResultsIndex::Known resultsKnown;

    ListBox* sListBox1 = nullptr;
    QGroupBox* sRadioGroup1 = nullptr;
    QCheckBox* sCheckBox1 = nullptr;
    QCheckBox* sCheckBox2 = nullptr;
    QCheckBox* sCheckBox4 = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QLabel* sLabelFX4 = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QLabel* sLabelFX5 = nullptr;
    QLineEdit* sEdit6 = nullptr;
    QLabel* sLabelFX1 = nullptr;
    QLineEdit* sEdit3 = nullptr;
    QLabel* sLabelFX2 = nullptr;
    QLineEdit* sEdit4 = nullptr;
    QLabel* sLabelFX3 = nullptr;
    QLineEdit* sEdit5 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    // Hidden: the line buffer, the date list and the points list. Entry i of the date and points
    // lists belongs to entry i of the result list.
    ListBox* ListBox1 = nullptr;
    ListBox* ListBox2 = nullptr;
    ListBox* ListBox3 = nullptr;

    // The number of result files the last activation listed.
    qint32 ResultCount = 0;

    void FormActivate() override;
    void sListBox1Click();
    void sCheckBox1Click();
    void sCheckBox2Click();
    void sCheckBox4Click();
    void sBitBtn1Click();
    void sBitBtn3Click();
    void sBitBtn4Click();

private:
    void createControls();
    void placeControls();
    void connectHandlers();
    // Lists the result files; returns the files left out, each with the reason.
    QStringList listResults();
    void reportLeftOut(const QStringList& leftOut);
    void clearOtherBoxes(QCheckBox* chosen);
    void sortByDate();
    void sortByPoints();
    void reorderLists(const std::vector<int>& order);
    void showRecord(bool withName);

    FormRegistry& program;
};
