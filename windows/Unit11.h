#pragma once

#include "course/ResultsIndex.h"
#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

#include <QSet>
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
    // The entries left out that the error box has named, as they stood then: an entry is named again
    // only once it changed.
    QSet<QString> leftOutNamed;

    Built<ListBox> sListBox1{this};
    Built<QGroupBox> sRadioGroup1{this};
    Built<QCheckBox> sCheckBox1{this};
    Built<QCheckBox> sCheckBox2{this};
    Built<QCheckBox> sCheckBox4{this};
    Built<QLineEdit> sEdit1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QLabel> sLabelFX4{this};
    Built<QLineEdit> sEdit2{this};
    Built<QLabel> sLabelFX5{this};
    Built<QLineEdit> sEdit6{this};
    Built<QLabel> sLabelFX1{this};
    Built<QLineEdit> sEdit3{this};
    Built<QLabel> sLabelFX2{this};
    Built<QLineEdit> sEdit4{this};
    Built<QLabel> sLabelFX3{this};
    Built<QLineEdit> sEdit5{this};
    Built<QPushButton> sBitBtn3{this};
    Built<QPushButton> sBitBtn4{this};
    Built<QPushButton> sBitBtn2{this};
    // Hidden: the line buffer, the date list and the points list. Entry i of the date and points
    // lists belongs to entry i of the result list.
    Built<ListBox> ListBox1{this};
    Built<ListBox> ListBox2{this};
    Built<ListBox> ListBox3{this};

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
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    // Lists the result files; returns what was listed, with the files left out and the attempts open.
    ResultsListing listResults();
    // The caption counts the attempts not handed in yet.
    void showOpenAttempts(qint32 open);
    // Names the entries left out that the box has not named as they stand now.
    void reportChangedLeftOut(const ResultsListing& listing);
    // The result, date and points lists hold the listing's entries, and nothing chosen.
    void showListing(const ResultsListing& listing);
    void reportLeftOut(const QStringList& leftOut);
    void clearOtherBoxes(QCheckBox* chosen);
    void sortByDate();
    void sortByPoints();
    void reorderLists(const std::vector<int>& order);
    void showRecord(bool withName);

    FormRegistry& program;
};
