#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/ui/Form.h"

#include <memory>

class FormRegistry;
class ListBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class WordApplication;

// The lectures window: the teacher adds, retitles, deletes and finds lectures here and has the word
// processor write their pages. It owns the lectures cursor the main window lists.
class TForm5 : public Form {
    Q_OBJECT
public:
    explicit TForm5(FormRegistry& program);

    Built<ListBox> ListBox1{this};
    Built<QPushButton> sBitBtn1{this};
    Built<QPushButton> sBitBtn3{this};
    Built<QPushButton> sBitBtn2{this};
    Built<QPushButton> sBitBtn4{this};
    Built<QPushButton> sBitBtn5{this};
    // The title memo: the title to add, retitle to or delete, or the one selected or found.
    Built<QPlainTextEdit> sMemo1{this};
    // Hidden: the number of changes since the window last closed.
    Built<QLabel> Label1{this};
    Database ADOConnection1;
    TableCursor ADOTable1;

    // The number of lectures as the latest list refill counted them.
    qint32 LectionTotal = 0;

    void FormActivate() override;
    void ListBox1Click();
    void ListBox1DblClick();
    void sBitBtn1Click();
    void sBitBtn3Click();
    void sBitBtn2Click();
    void sBitBtn4Click();
    void FormClose() override;

private:
    void buildControls() override;
    void createControls();
    void placeControls();
    void connectHandlers();
    // W1: the word processor's automation object, or none after telling the user there is none.
    std::unique_ptr<WordApplication> startWord();
    bool titleTooLong(const QString& title);
    void countChange();

    FormRegistry& program;
};
