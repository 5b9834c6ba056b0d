#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/skins/SkinManager.h"
#include "platform/ui/Form.h"

class BrowserPane;
class ListBox;
class FormRegistry;
class QAction;
class QMenu;
class QPushButton;
class StatusBar;

// The main window: the lecture list beside the browser pane, the buttons that move through the
// lectures, the status bar with the current role, and the main menu.
class TForm1 : public Form {
    Q_OBJECT
public:
    explicit TForm1(FormRegistry& program);

    Database ADOConnection1;
    TableCursor ADOTable1; // skins
    TableCursor ADOTable2; // present: opened, never read
    SkinManager sSkinManager1;

    ListBox* ListBox1;
    BrowserPane* WebBrowser1;
    StatusBar* StatusBar1;
    QPushButton* sBitBtn1;
    QPushButton* sBitBtn2;
    QPushButton* sBitBtn3;
    QPushButton* sBitBtn5;
    QPushButton* sBitBtn4;

    QMenu* N1;
    QAction* N7;
    QMenu* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N8;
    QAction* N6;
    QAction* N12;
    QAction* N13;
    QMenu* N9;
    QAction* N10;
    QAction* N11;
    QMenu* N14;
    QAction* N15;
    QAction* N16;

    // The number of entries in the lecture list, set by every activation.
    qint32 LectureCount = 0;

    void FormCreate();
    void FormActivate() override;
    void FormResize() override;
    void FormClose() override;
    void ListBox1Click();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();
    void sBitBtn5Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N15Click();

private:
    void createControls();
    void createMenu();
    void connectHandlers();

    FormRegistry& program;
};
