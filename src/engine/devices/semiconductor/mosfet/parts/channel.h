/// What a model of the channel yields, and the square law that the simplest ones follow.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/core/real.h"
#include "engine/devices/semiconductor/shared/meyer.h"

namespace vorna::VORNA_SOLVER {

/// The channel of one n-channel device at a forward bias (`MosBias::Forward`).
struct ChannelPoint {
    Real current = 0;
    Real gm = 0;
    Real gds = 0;
    Real gmbs = 0;
    Real von = 0;  ///< the gate voltage at which strong inversion sets in
    Real vdsat = 0;
    /// The part of `current` that leaves by the bulk instead of the source, as a fixed current.
    Real substrateCurrent = 0;
    /// The whole intrinsic gate capacitances, for a model that gives its own instead of Meyer's.
    std::optional<GateCapacitances> gate;
};

/// The Shichman-Hodges current, with channel-length modulation `lambda`. Below `von` every term
/// is zero; that follows from an overdrive of zero, which costs less than a branch that half of
/// the devices of a logic circuit take and the other half do not.
inline ChannelPoint SquareLaw(Real vgs, Real vds, Real von, Real beta, Real lambda) {
    const Real excess = vgs - von;
    const Real overdrive = excess <= 0 ? 0 : excess;
    const Real drop = std::min(vds, overdrive);
    const Real unmodulated = beta * drop * (overdrive - drop / 2);
    const Real modulation = 1 + lambda * vds;
    return {.current = unmodulated * modulation,
            .gm = beta * modulation * drop,
            .gds = beta * modulation * (overdrive - drop) + lambda * unmodulated,
            .von = von,
            .vdsat = overdrive};
}

}  // namespace vorna::VORNA_SOLVER
