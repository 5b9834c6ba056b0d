#include "FormRegistry.h"

#include "ImportReportWindow.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

FormRegistry::~FormRegistry() = default;

ImportReportWindow& FormRegistry::importReport() {
    if (!importReportWindow) {
        importReportWindow = std::make_unique<ImportReportWindow>(*this);
    }
    return *importReportWindow;
}
