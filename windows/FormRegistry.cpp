/*
 * Makes each of the three later windows on the first call of its accessor and returns that same
 * window afterwards.
 */
#include "windows/FormRegistry.h"

#include "windows/ImportReportWindow.h"
#include "windows/ItemAnalysisWindow.h"
#include "windows/ResultsExportDialog.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

// Defined here, where the window types are complete: the header only declares them, and unique_ptr
// needs the full type to delete.
FormRegistry::~FormRegistry() = default;

ItemAnalysisWindow& FormRegistry::itemAnalysisWindow() {
    if (!itemAnalysis) {
        itemAnalysis = std::make_unique<ItemAnalysisWindow>(*this);
    }
    return *itemAnalysis;
}

ResultsExportDialog& FormRegistry::resultsExportDialog() {
    if (!resultsExport) {
        resultsExport = std::make_unique<ResultsExportDialog>(*this);
    }
    return *resultsExport;
}

ImportReportWindow& FormRegistry::importReport() {
    if (!importReportWindow) {
        importReportWindow = std::make_unique<ImportReportWindow>(*this);
    }
    return *importReportWindow;
}
