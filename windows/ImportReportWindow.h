#pragma once

#include "course/exchange/QuestionFile.h"
#include "course/exchange/QuestionImport.h"
#include "platform/ui/Form.h"

class FormRegistry;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What an import of questions will do, shown before anything is written: the file, how many of its
// questions will be added, and every one that will not with its place and reason. "Добавить" adds
// them all to the bank in one transaction; "Отмена" writes nothing.
class ImportReportWindow : public Form {
    Q_OBJECT
public:
    explicit ImportReportWindow(FormRegistry& program);

    QLabel* fileLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    QLabel* linesLabel = nullptr;
    QPlainTextEdit* linesMemo = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* cancelImportButton = nullptr;

    // Shows what adding the file's questions to the bank as it now stands will do.
    void showPlan(const QString& file, exchange::QuestionFile read);
    void addButtonClick();

private:
    void createControls();
    void placeControls();
    void connectHandlers();

    exchange::ImportPlan planAgainstTheBank() const;

    FormRegistry& program;
    exchange::QuestionFile questionFile;
};
