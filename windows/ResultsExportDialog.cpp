/*
 * Asks which attempts go out, by group, dates and order, then writes them to a file or prints
 * them. open() sets the purpose and reads the attempts before the dialog shows; goButtonClick()
 * turns the controls into an AttemptSelection, picks the matching attempts and passes both to
 * exportTo() or print(). Both work on the set that open() read, so a result file changed while the
 * dialog is up is not noticed until the next open(). StepProgress is the callback of the reading
 * and the writing, and reports through its return value that the user has cancelled.
 */
#include "windows/ResultsExportDialog.h"

#include "core/ShortDate.h"
#include "course/ResultFile.h"
#include "course/ResultsExport.h"
#include "platform/Services.h"
#include "platform/ui/Controls.h"
#include "windows/FormRegistry.h"
#include "windows/Unit1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace {

const QString everyGroup = QStringLiteral("Все группы");
constexpr int namedRefusals = 20;

// The filter text has two uses: the save dialog lists it, and exportTo() compares it with the
// filter the user picked to find the format and the extension.
struct FileKind {
    ResultsExport::Format format;
    QString filter;
    QString extension;
};
const std::vector<FileKind>& fileKinds() {
    // The first kind is the default: its extension goes into the suggested file name, and it is
    // used when the picked filter matches none of the kinds.
    static const std::vector<FileKind> kinds = {
        {ResultsExport::Format::Xlsx, QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral(".xlsx")},
        {ResultsExport::Format::Csv, QStringLiteral("CSV, разделитель «;» (*.csv)"), QStringLiteral(".csv")},
        {ResultsExport::Format::Pdf, QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral(".pdf")},
    };
    return kinds;
}

// A progress window over a long step: shown once the step takes a moment, with a button that stops it.
class StepProgress {
public:
    // The range 0 to 1 is only a start; the first call of operator() sets the real total.
    StepProgress(QWidget* owner, const QString& text)
        : dialog(text, QStringLiteral("Отмена"), 0, 1, owner) {
        dialog.setWindowTitle(QCoreApplication::applicationName());
        // For a modal progress dialog setValue() also processes pending events, which is how a
        // click on the cancel button gets through while the step is busy.
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(400);
        // With auto reset on, reaching the maximum would reset and hide the window. Off, it stays
        // until the StepProgress object goes out of scope.
        dialog.setAutoReset(false);
        dialog.setValue(0);
    }
    // Whether the user stopped the step.
    bool stopped() const { return dialog.wasCanceled(); }
    // Called with the work done so far; false asks the step to stop. The maximum is set before the
    // value, because a progress bar ignores a value outside its range: 5 of 40 would be lost while
    // the maximum is still 1.
    bool operator()(qsizetype done, qsizetype total) {
        dialog.setMaximum(int(total));
        dialog.setValue(int(done));
        return !dialog.wasCanceled();
    }

private:
    QProgressDialog dialog;
};

} // namespace

ResultsExportDialog::ResultsExportDialog(FormRegistry& owner)
    : Form(owner, QStringLiteral("ResultsExportDialog"), QStringLiteral("Экспорт результатов"),
           QSize(420, 210))
    , program(owner) {
    createControls();
    placeControls();
    makeCloseButton(cancelButton);
    connectHandler(goButton, &QPushButton::clicked, &ResultsExportDialog::goButtonClick);
}

void ResultsExportDialog::createControls() {
    groupLabel = makeLabel("groupLabel", QStringLiteral("&Группа:"));
    // The list holds only the entry for all groups until fillGroups() adds those found in the
    // attempts.
    groupBox = makeComboBox("groupBox", {everyGroup}, groupLabel);
    groupBox->setEditable(false);
    fromLabel = makeLabel("fromLabel", QStringLiteral("&С даты:"));
    fromEdit = makeEdit("fromEdit", fromLabel);
    toLabel = makeLabel("toLabel", QStringLiteral("&По дату:"));
    toEdit = makeEdit("toEdit", toLabel);
    for (QLineEdit* edit : {fromEdit, toEdit}) {
        edit->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ, пусто — без границы"));
    }
    orderLabel = makeLabel("orderLabel", QStringLiteral("П&орядок:"));
    orderBox = makeComboBox(
        "orderBox",
        {QStringLiteral("по фамилии и имени"), QStringLiteral("по баллам"), QStringLiteral("по дате")},
        orderLabel);
    orderBox->setEditable(false);
    orderBox->setCurrentIndex(0);
    goButton = makeButton("goButton", QStringLiteral("Сохранить…"));
    cancelButton = makeButton("cancelButton", QStringLiteral("Отмена"));
    setDefaultButton(goButton);
    setCancelButton(cancelButton);
}

void ResultsExportDialog::placeControls() {
    auto* layout = new QGridLayout(client());
    layout->addWidget(groupLabel, 0, 0);
    layout->addWidget(groupBox, 0, 1);
    layout->addWidget(fromLabel, 1, 0);
    layout->addWidget(fromEdit, 1, 1);
    layout->addWidget(toLabel, 2, 0);
    layout->addWidget(toEdit, 2, 1);
    layout->addWidget(orderLabel, 3, 0);
    layout->addWidget(orderBox, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(goButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

// One dialog object serves both purposes, so the title and the button are set anew each time, and
// the purpose is kept for goButtonClick(). If the reading is cancelled, the function returns
// without showing the dialog. The dates and the order are not reset here.
void ResultsExportDialog::open(Purpose chosen) {
    purpose = chosen;
    const bool printing = purpose == Purpose::Print;
    setWindowTitle(printing ? QStringLiteral("Печать результатов") : QStringLiteral("Экспорт результатов"));
    goButton->setText(printing ? QStringLiteral("Печать…") : QStringLiteral("Сохранить…"));
    goButton->setAccessibleName(goButton->text());
    if (!readAttempts()) {
        return;
    }
    fillGroups();
    show();
    groupBox->setFocus();
}

bool ResultsExportDialog::readAttempts() {
    // The progress window goes before the dialog shows: left open, it would come up over it.
    StepProgress progress(program.Form1, QStringLiteral("Чтение файлов результатов…"));
    // The progress object goes in by reference, since the QProgressDialog inside it can't be
    // copied.
    attempts = Attempts::read(ResultFile::directory(), std::ref(progress));
    return !progress.stopped();
}

QString ResultsExportDialog::refusedFiles() const {
    QStringList named;
    for (size_t i = 0; i < attempts.refused.size() && i < size_t(namedRefusals); ++i) {
        named << QStringLiteral("«%1»: %2").arg(attempts.refused[i].fileName, attempts.refused[i].reason);
    }
    // With 23 refused files, 20 are named and the last line says that 3 more follow, which keeps
    // the message box to a readable height.
    if (attempts.refused.size() > size_t(namedRefusals)) {
        named << QStringLiteral("… и ещё %1").arg(attempts.refused.size() - size_t(namedRefusals));
    }
    return named.join(QLatin1Char('\n'));
}

// Refills the list but keeps the user's choice from the last time. The text has to be read before
// clear(). If that group is no longer there, findText() gives -1 and max() turns it into 0, the
// entry for all groups.
void ResultsExportDialog::fillGroups() {
    const QString kept = groupBox->currentText();
    groupBox->clear();
    groupBox->addItem(everyGroup);
    groupBox->addItems(Attempts::groups(attempts.attempts));
    groupBox->setCurrentIndex(std::max(0, groupBox->findText(kept)));
}

// Returns nothing when a date can't be read; the user has then been told already, so the caller
// just stops.
std::optional<AttemptSelection> ResultsExportDialog::chosenSelection() {
    AttemptSelection selection;
    // Index 0 is the entry for all groups and leaves the group unset. The test goes by position,
    // not by text.
    if (groupBox->currentIndex() > 0) {
        selection.group = groupBox->currentText();
    }
    // Each field is paired with the address of its date in the selection, so the loop writes the
    // parsed date straight into it. An empty field leaves the date as it was constructed.
    const std::pair<QLineEdit*, QDate*> bounds[] = {{fromEdit, &selection.from}, {toEdit, &selection.to}};
    for (const auto& [edit, date] : bounds) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) {
            continue;
        }
        *date = shortdate::fromText(text);
        if (!date->isValid()) {
            services.messageBox(
                QStringLiteral("«%1» — не дата. Введите дату как ДД.ММ.ГГГГ или оставьте поле пустым.")
                    .arg(text));
            // The rejected text is selected, so that typing replaces it. Only the first bad date
            // is reported at a time.
            edit->setFocus();
            edit->selectAll();
            return std::nullopt;
        }
    }
    const AttemptSelection::Order orders[] = {
        AttemptSelection::Order::ByName, AttemptSelection::Order::ByPoints, AttemptSelection::Order::ByDate};
    // The array follows the order of the entries in orderBox, and both must be changed together.
    // The clamp turns -1, a box with no current entry, into 0, the order by name.
    selection.order = orders[std::clamp(orderBox->currentIndex(), 0, 2)];
    return selection;
}

// After a bad date or an empty selection the dialog stays open, so that the user can change the
// choice and try again.
void ResultsExportDialog::goButtonClick() {
    const std::optional<AttemptSelection> selection = chosenSelection();
    if (!selection) {
        return;
    }
    const std::vector<Attempt> chosen = Attempts::select(attempts.attempts, *selection);
    if (chosen.empty()) {
        services.messageBox(Attempts::noneSelected(*selection));
        return;
    }
    if (purpose == Purpose::Print) {
        print(chosen, *selection);
    } else {
        exportTo(chosen, *selection);
    }
}

void ResultsExportDialog::exportTo(const std::vector<Attempt>& chosen, const AttemptSelection& selection) {
    QStringList filters;
    for (const FileKind& kind : fileKinds()) {
        filters << kind.filter;
    }
    // A group name may hold characters that a file name may not, so it passes through
    // ResultFile::stem() first.
    const QString name = selection.group
                             ? QStringLiteral("Результаты %1").arg(ResultFile::stem(*selection.group))
                             : QStringLiteral("Результаты");
    const Services::SaveChoice choice =
        services.saveFileName(QStringLiteral("Экспорт результатов"),
                              QDir::current().filePath(name + fileKinds().front().extension), filters);
    // An empty path means that no file was chosen; the dialog stays open.
    if (choice.path.isEmpty()) {
        return;
    }
    QString path = choice.path;
    // The file name decides the format, and the picked filter counts only when formatOfFile()
    // finds none in the name. The name "итоги" with the CSV filter then becomes "итоги.csv".
    std::optional<ResultsExport::Format> format = ResultsExport::formatOfFile(path);
    if (!format) {
        const auto kind = std::find_if(fileKinds().begin(), fileKinds().end(),
                                       [&choice](const FileKind& k) { return k.filter == choice.filter; });
        const FileKind& chosenKind = kind == fileKinds().end() ? fileKinds().front() : *kind;
        format = chosenKind.format;
        path += chosenKind.extension;
    }
    // False means that the user stopped the writing. The dialog stays open with its settings, and
    // close() is reached only after a finished export.
    if (!writeWithProgress(path, *format, chosen, selection)) {
        services.messageBox(QStringLiteral("Экспорт остановлен: файл не записан."));
        return;
    }
    const QString written = QStringLiteral("Записано попыток: %1.\nФайл: %2")
                                .arg(chosen.size())
                                .arg(QDir::toNativeSeparators(path));
    // What was written comes first: a list of refused files alone would read as a failure.
    if (const QString refused = refusedFiles(); !refused.isEmpty()) {
        services.warningBox(
            written + QStringLiteral("\n\nЭти файлы из папки usersfile не попали в выгрузку:\n") + refused);
    } else {
        services.messageBox(written);
    }
    close();
}

bool ResultsExportDialog::writeWithProgress(const QString& path, ResultsExport::Format format,
                                            const std::vector<Attempt>& chosen,
                                            const AttemptSelection& selection) {
    // The dialog is visible by now and owns the progress window, unlike in readAttempts(), where
    // the main window has to.
    StepProgress progress(this, QStringLiteral("Запись файла «%1»…").arg(QFileInfo(path).fileName()));
    return ResultsExport::write(path, format, chosen, selection,
                                ResultsExport::bankKeys(program.Form1->ADOConnection1), services.today(),
                                std::ref(progress));
}

void ResultsExportDialog::print(const std::vector<Attempt>& chosen, const AttemptSelection& selection) {
    const PagedTable list = ResultsExport::printedList(chosen, selection, services.today());
    // The painter holds the list by reference, so it may be called only until print() returns.
    services.printPreview(QStringLiteral("Печать результатов"),
                          [&list](QPagedPaintDevice& pages) { PagedTables::paint(pages, list); });
    if (const QString refused = refusedFiles(); !refused.isEmpty()) {
        services.warningBox(
            QStringLiteral("Попыток в списке: %1.\n\nЭти файлы из папки usersfile не попали в "
                           "список:\n")
                .arg(chosen.size()) +
            refused);
    }
    close();
}
