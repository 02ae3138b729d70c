/// The noise generators of a circuit at one frequency, each referred to the output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

class NoiseData {
public:
    struct Generator {
        const InstanceHead* instance;
        std::string_view suffix;
        Real density;  ///< at the output, V²/Hz
    };

    Real frequency = 0;           ///< Hz
    bool firstFrequency = false;  ///< the moment for notes to the log

    /// Lists a generator, named after the instance and a suffix such as ".rs".
    void Add(const InstanceHead& instance, std::string_view suffix, Real density) {
        generators_.push_back({&instance, suffix, density});
        total_ += density;
    }
    /// Lists the instance's only generator.
    void Add(const InstanceHead& instance, Real density) { Add(instance, "", density); }
    /// Lists, under the instance's bare name, the sum of the generators just added for it.
    void AddTotal(const InstanceHead& instance);

    void Clear();
    const std::vector<Generator>& Generators() const { return generators_; }
    Real Total() const { return total_; }

private:
    std::vector<Generator> generators_;
    Real total_ = 0;
};

/// The gain to the output from a current injected into `a` and drawn from `b`.
inline Complex NoiseGain(const Circuit& circuit, Node a, Node b) {
    return {circuit.rhs[a] - circuit.rhs[b], circuit.irhs[a] - circuit.irhs[b]};
}

inline Real NoiseGainSquared(const Circuit& circuit, Node a, Node b) {
    return std::norm(NoiseGain(circuit, a, b));
}

/// 4kT|g|, referred to the output.
inline Real ThermalNoise(const Circuit& circuit, Node a, Node b, Real conductance) {
    return 4 * kBoltzmann * circuit.temp * std::abs(conductance) * NoiseGainSquared(circuit, a, b);
}

/// 2q|i|, referred to the output.
inline Real ShotNoise(const Circuit& circuit, Node a, Node b, Real current) {
    return 2 * kElectronCharge * std::abs(current) * NoiseGainSquared(circuit, a, b);
}

}  // namespace vorna::VORNA_SOLVER
