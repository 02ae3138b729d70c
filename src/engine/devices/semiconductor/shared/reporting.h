/// What the semiconductors' probes, operating-point tables and noise lists have in common.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/device/device_descriptor.h"
#include "engine/core/device/noise.h"

namespace vorna::VORNA_SOLVER {

/// Terminals collector, base, emitter, substrate. The probes are not in that order.
inline constexpr Probe kBipolarProbes[] = {{"Ic", 0}, {"Ib", 1}, {"Is", 3}, {"Ie", 2}};
/// Terminals drain, gate, source.
inline constexpr Probe kFetProbes[] = {{"Id", 0}, {"Ig", 1}, {"Is", 2}};

/// Adds an instance's values, in the order of the table's labels.
template <class Instance>
void AddColumn(OpTable& table, const Instance& instance, std::vector<Real> values) {
    table.columns.push_back({instance.name, instance.model->name, std::move(values)});
}

/// kf |i|^af / f^ef for each of `m` devices that share `current`, referred to the output.
inline Real FlickerNoise(const Circuit& circuit, const NoiseData& noise, NodePair nodes,
                         Real current, Real kf, Real af, Real m, Real ef = 1) {
    if (kf == 0 || m == 0) return 0;
    const Real perFrequency = ef == 1 ? 1 / noise.frequency : std::pow(noise.frequency, -ef);
    return m * kf * std::pow(std::abs(current / m), af) * perFrequency *
           NoiseGainSquared(circuit, nodes.positive, nodes.negative);
}

}  // namespace vorna::VORNA_SOLVER
