#include "engine/frontend/analysis_cards.h"

namespace vorna {

const char* AnalysisName(const AnalysisCard& analysis) {
    constexpr const char* kNames[] = {".op", ".dc", ".ac", ".noise", ".tf", ".tran"};
    static_assert(std::size(kNames) == std::variant_size_v<AnalysisCard>);
    return kNames[analysis.index()];
}

}  // namespace vorna
