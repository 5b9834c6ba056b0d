#include "windows/FormRegistry.h"

#include "windows/ResultsExportDialog.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

FormRegistry::~FormRegistry() = default;

ResultsExportDialog& FormRegistry::resultsExportDialog() {
    if (!resultsExport) {
        resultsExport = std::make_unique<ResultsExportDialog>(*this);
    }
    return *resultsExport;
}
