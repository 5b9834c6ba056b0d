#pragma once

#include "course/AnswerCheck.h"
#include "course/Attempts.h"
#include "course/BankSnapshot.h"
#include "course/ItemAnalysis.h"
#include "data/Database.h"
#include "platform/print/PagedTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupDateFilter.h"

class FormRegistry;
class HistogramChart;
class OptionsChart;
class QuestionTableModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class ScatterChart;

// «Анализ вопросов»: which questions of the bank work, from the result files joined with the bank as
// it stands, and the answer check of every file. Created the first time a teacher opens it.
class ItemAnalysisWindow : public Form {
    Q_OBJECT
public:
    explicit ItemAnalysisWindow(FormRegistry& program);
    ~ItemAnalysisWindow() override;

    std::optional<GroupDateFilter> filter; // made with the other controls, first in tab order
    QPushButton* showButton = nullptr;
    QLabel* filesLabel = nullptr;
    QTabWidget* tabs = nullptr;

    QLabel* summaryLabel = nullptr;
    HistogramChart* histogram = nullptr;
    QLabel* tableLabel = nullptr;
    QTableView* questionTable = nullptr;
    ScatterChart* scatter = nullptr;
    QLabel* questionLabel = nullptr;
    QPlainTextEdit* questionMemo = nullptr;
    OptionsChart* options = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* printButton = nullptr;

    QLabel* checkNote = nullptr;
    QTableView* checkTable = nullptr;

    // The menu item: shows the window and reads the results and the bank anew.
    void open();
    void showButtonClick();
    void questionTableCurrentChanged();
    void questionTableActivated();
    void scatterPointClick(qint64 id);
    void exportButtonClick();
    void printButtonClick();

    const ItemAnalysis::Analysis& currentAnalysis() const { return analysis; }
    const std::vector<AnswerCheck::Finding>& currentFindings() const { return findings; }
    // The question of the table's current row; nothing when no row is current.
    const ItemAnalysis::Question* chosenQuestion() const;
    // Makes the question's row current; false when the table has none for it.
    bool chooseQuestion(qint64 id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void useSkinColoursOnTabs();
    void createControls();
    void placeControls();
    void connectHandlers();
    void readCourse();
    std::optional<AttemptSelection> typedSelection();
    void analyseSelection(const AttemptSelection& selection);
    void fitQuestionColumns();
    void showSummary();
    void showFindings();
    PagedTable printedAnalysis() const;

    FormRegistry& program;
    Database connection;
    QuestionTableModel* questionModel = nullptr;
    QSortFilterProxyModel* sortedQuestions = nullptr;
    QStandardItemModel* checkModel = nullptr;
    AttemptSet results;
    BankSnapshot bank;
    AttemptSelection analysedSelection;
    ItemAnalysis::Analysis analysis;
    std::vector<AnswerCheck::Finding> findings;
};
