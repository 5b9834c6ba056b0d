/*
 * Shows what an import of questions would add to the bank and carries it out when the user
 * confirms. The questions read from the file are kept while the report is open, but the plan is
 * not: it is worked out once for display and again at the click. The bank is reached through
 * Form12, whose connection gives the existing texts and whose table receives the new questions.
 */
#include "windows/ImportReportWindow.h"

#include "platform/Services.h"
#include "windows/FormRegistry.h"
#include "windows/Unit12.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

ImportReportWindow::ImportReportWindow(FormRegistry& owner)
    : Form(owner, QStringLiteral("ImportReportWindow"), QStringLiteral("Импорт вопросов"), QSize(640, 420))
    , program(owner) {
    createControls();
    placeControls();
    connectHandlers();
}

void ImportReportWindow::createControls() {
    fileLabel = makeLabel("fileLabel", {});
    fileLabel->setWordWrap(true);
    summaryLabel = makeLabel("summaryLabel", {}, true);
    linesLabel = makeLabel("linesLabel", QStringLiteral("&Не будут добавлены и замечания:"));
    linesMemo = makeMemo("linesMemo", linesLabel, true);
    // Each line of the report stays on one row, and long ones are scrolled sideways.
    linesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    addButton = makeButton("addButton", QStringLiteral("Добавить"));
    cancelImportButton = makeButton("cancelImportButton", QStringLiteral("Отмена"));
    setDefaultButton(addButton);
    setCancelButton(cancelImportButton);
}

void ImportReportWindow::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(fileLabel, 0, 0);
    layout->addWidget(summaryLabel, 1, 0);
    layout->addWidget(linesLabel, 2, 0);
    layout->addWidget(linesMemo, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(cancelImportButton);
    layout->addLayout(buttons, 4, 0);
    // The memo's row takes all spare height when the window grows.
    layout->setRowStretch(3, 1);
}

void ImportReportWindow::connectHandlers() {
    connectHandler(addButton, &QPushButton::clicked, &ImportReportWindow::addButtonClick);
    makeCloseButton(cancelImportButton);
}

// Reads the bank's texts anew at each call. Form12 must already be entered in the registry, as it
// is not checked here.
exchange::ImportPlan ImportReportWindow::planAgainstTheBank() const {
    return exchange::planImport(questionFile.questions, exchange::bankTexts(program.Form12->ADOConnection1));
}

void ImportReportWindow::showPlan(const QString& file, exchange::QuestionFile read) {
    // Has to come before the plan, which is built from this member and not from the parameter.
    questionFile = std::move(read);
    const exchange::ImportPlan plan = planAgainstTheBank();
    fileLabel->setText(QStringLiteral("Файл «%1» (%2)")
                           .arg(QDir::toNativeSeparators(file), exchange::formatTitle(questionFile.format)));
    summaryLabel->setText(plan.summary(false));
    const QStringList lines = plan.lines();
    linesMemo->setPlainText(lines.isEmpty() ? QStringLiteral("Нет.") : lines.join(QLatin1Char('\n')));
    // With nothing to add the button is disabled and could not take the focus, so the focus goes
    // to the cancel button below.
    addButton->setEnabled(!plan.toAdd.empty());
    show();
    (plan.toAdd.empty() ? cancelImportButton : addButton)->setFocus();
}

// The duplicates are found again: the bank may have changed while the report was open.
void ImportReportWindow::addButtonClick() {
    TForm12& editor = *program.Form12;
    // A record half edited in the bank's table stops the import. The report stays open with its
    // questions, so the button can be pressed again afterwards.
    if (editor.ADOTable1.isEditing() || editor.ADOTable1.isInserting()) {
        services.messageBox(QStringLiteral("В банке вопросов начато изменение: сохраните или отмените его, "
                                           "потом добавьте вопросы."));
        return;
    }
    const exchange::ImportPlan plan = planAgainstTheBank();
    exchange::addToBank(editor.ADOTable1, plan.toAdd);
    // Drops the questions only after the plan is made from them; showPlan fills the member again
    // for the next file.
    questionFile = {};
    close();
    // Reports the second plan, so the figures may differ from those shown in the window.
    services.messageBox(plan.summary(true));
}
