#include "FormRegistry.h"

#include "ItemAnalysisWindow.h"

FormRegistry::FormRegistry(Services& seam)
    : FormContext(seam) {}

FormRegistry::~FormRegistry() = default;

ItemAnalysisWindow& FormRegistry::itemAnalysisWindow() {
    if (!itemAnalysis) {
        itemAnalysis = std::make_unique<ItemAnalysisWindow>(*this);
    }
    return *itemAnalysis;
}
