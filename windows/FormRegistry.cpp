#include "FormRegistry.h"

#include "ResultsExportDialog.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

FormRegistry::~FormRegistry() = default;

ResultsExportDialog& FormRegistry::resultsExportDialog() {
    if (!resultsExport) {
        resultsExport = std::make_unique<ResultsExportDialog>(*this);
    }
    return *resultsExport;
}
