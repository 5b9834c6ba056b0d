#include "FormRegistry.h"

#include "ItemAnalysisWindow.h"
#include "ResultsExportDialog.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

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
