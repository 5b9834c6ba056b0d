#pragma once

#include "course/Attempts.h"
#include "course/ResultsExport.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupDateFilter.h"

class FormRegistry;
class QComboBox;
class QLabel;
class QPushButton;

// Which results go out, asked before they are written to a file or printed: the group, the dates and
// the order. Made at its first use from the main window's "Тестирование" menu.
class ResultsExportDialog : public Form {
    Q_OBJECT
public:
    enum class Purpose { Export, Print };

    explicit ResultsExportDialog(FormRegistry& program);

    // Reads the attempts anew and shows the dialog for the purpose; the files that could not be read
    // are named once the list is written or printed.
    void open(Purpose purpose);

    std::optional<GroupDateFilter> filter; // made with the other controls, first in tab order
    QLabel* orderLabel = nullptr;
    QComboBox* orderBox = nullptr;
    QPushButton* goButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void goButtonClick();

private:
    void createControls();
    void placeControls();
    bool readAttempts();
    std::optional<AttemptSelection> chosenSelection();
    void exportTo(const std::vector<Attempt>& chosen, const AttemptSelection& selection);
    bool writeWithProgress(const QString& path, ResultsExport::Format format,
                           const std::vector<Attempt>& chosen, const AttemptSelection& selection);
    void print(const std::vector<Attempt>& chosen, const AttemptSelection& selection);
    // The files of usersfile left out, one a line, the first few by name; empty when none was.
    QString refusedFiles() const;

    FormRegistry& program;
    Purpose purpose = Purpose::Export;
    AttemptSet attempts;
};
