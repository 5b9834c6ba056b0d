#pragma once

#include "data/Database.h"
#include "data/TableCursor.h"
#include "platform/skins/SkinManager.h"
#include "platform/ui/Form.h"

#include <memory>

class BrowserPane;
class ListBox;
class FormRegistry;
class QAction;
class QMenu;
class QPushButton;
class QuestionFileReading;
class StatusBar;

// The main window: the lecture list beside the browser pane, the buttons that move through the
// lectures, the status bar with the current role, and the main menu.
class TForm1 : public Form {
    Q_OBJECT
public:
    explicit TForm1(FormRegistry& program);
    ~TForm1() override;

    Database ADOConnection1;
    TableCursor ADOTable1; // skins
    TableCursor ADOTable2; // present: opened, never read
    SkinManager sSkinManager1;

    ListBox* ListBox1 = nullptr;
    BrowserPane* WebBrowser1 = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn5 = nullptr;
    QPushButton* sBitBtn4 = nullptr;

    QMenu* N1 = nullptr;
    QAction* N7 = nullptr;
    QMenu* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N8 = nullptr;
    QAction* N6 = nullptr;
    // Teacher commands beyond the seed, shown and hidden with N6.
    QAction* importQuestionsItem = nullptr;
    QAction* exportQuestionsItem = nullptr;
    QAction* N12 = nullptr;
    QAction* N13 = nullptr;
    QMenu* N9 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    // Teacher commands beyond the menu of the seed, shown and hidden with "Тестер" (N6).
    QAction* exportResults = nullptr;
    QAction* printResults = nullptr;
    QAction* itemAnalysisItem = nullptr; // «Анализ вопросов»
    QMenu* N14 = nullptr;
    QAction* N15 = nullptr;
    QAction* N16 = nullptr;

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
    void N8Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N15Click();
    void N16Click();
    void importQuestionsItemClick();
    void exportQuestionsItemClick();
    void exportResultsClick();
    void printResultsClick();
    void itemAnalysisItemClick();

    // The tester and the teacher's commands beside it, shown while a teacher is logged in.
    void showTeacherCommands(bool shown);
    // Whether a question file chosen for import is still being read.
    bool readingQuestions() const;

private:
    void createControls();
    void createMenu();
    void connectHandlers();

    FormRegistry& program;
    std::unique_ptr<QuestionFileReading> questionReading;
};
