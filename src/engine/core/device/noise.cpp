/*
 * Handles the per-instance subtotal and the reset of the noise list.
 */
#include "engine/core/device/noise.h"

namespace vorna::VORNA_SOLVER {

void NoiseData::AddTotal(const InstanceHead& instance) {
    Real sum = 0;
    for (const Generator& generator : generators_ | std::views::reverse) {
        if (generator.instance != &instance) break;
        sum += generator.density;
    }
    // Bypasses `Add`, because `total_` already holds the parts.
    generators_.push_back({&instance, "", sum});
}

void NoiseData::Clear() {
    generators_.clear();
    total_ = 0;
}

}  // namespace vorna::VORNA_SOLVER
