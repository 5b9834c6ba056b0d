#include "windows/FormRegistry.h"

#include "windows/ResultsExportDialog.h"
#include "windows/ImportReportWindow.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

FormRegistry::~FormRegistry() = default;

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
