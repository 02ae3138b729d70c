/// The resistances between the terminals of a MOSFET and the intrinsic device.
#pragma once

#include "engine/core/device/device_descriptor.h"
#include "engine/devices/semiconductor/mosfet/parts/bias.h"
#include "engine/devices/semiconductor/shared/series_resistance.h"

namespace vorna::VORNA_SOLVER {

inline constexpr Probe kMosfetProbes[] = {
    {"Id", mos::kDrain}, {"Ig", mos::kGate}, {"Ib", mos::kBulk}, {"Is", mos::kSource}};

/// Of one device, indexed by `mos::Terminal`; 0 where there is none.
using MosResistances = std::array<Real, mos::kTerminalCount>;

/// The terminals of a four-terminal instance.
inline MosNodes OuterNodes(const InstanceHead& instance) {
    return {instance.node[mos::kDrain], instance.node[mos::kGate], instance.node[mos::kSource],
            instance.node[mos::kBulk]};
}

class TerminalNetwork {
public:
    /// Records the topology, and returns the nodes of the intrinsic device.
    MosNodes Setup(Circuit& circuit, const InstanceHead& instance,
                   const MosResistances& resistances, Real m);

    /// For the ordinary and the AC load alike.
    void Load() const {
        if (!anyPresent_) return;
        for (const SeriesResistance& resistance : resistances_) resistance.Load();
    }

    /// Needs a resistance at that terminal, which small-signal runs see to.
    Complex AcCurrent(const Circuit& circuit, int terminal) const {
        return resistances_[terminal].AcCurrent(circuit);
    }

    const SeriesResistance& At(mos::Terminal terminal) const { return resistances_[terminal]; }

    /// For a resistance that follows temperature: its new value, where set-up made one.
    void SetResistance(mos::Terminal terminal, Real resistance, Real m) {
        if (resistance > 0) resistances_[terminal].SetConductance(m / resistance);
    }

    void Noise(const Circuit& circuit, const InstanceHead& instance, NoiseData& noise) const;

private:
    bool anyPresent_ = false;
    std::array<SeriesResistance, mos::kTerminalCount> resistances_;
};

}  // namespace vorna::VORNA_SOLVER
