/// The fourth stage of a load: the charges that the channel, the body, its junctions and the buried
/// oxide hold, with their slopes by the device's voltages.
#pragma once

#include "engine/devices/b3soi/channel.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// In n-channel form, with drain and source as the channel sees them; the source holds what makes
/// the sum zero. What the gate's edges and the substrate under drain and source hold is not here,
/// since it does not depend on the channel's direction.
struct B3soiCharges {
    BiasDual gate, body, drain, substrate;
    bool modelled = false;  ///< the charges of the channel were evaluated
    Real inversion = 0;     ///< of the channel, negative for electrons

    // What the debug nodes show.
    Real cbb = 0, cbd = 0, cbg = 0;  ///< the body charge's own slopes, before its junctions
    Real qbf = 0;                    ///< the charge of the body's depletion and accumulation
    Real qjs = 0, qjd = 0;           ///< of the junctions' sidewalls

    BiasDual Source() const { return -(gate + body + drain + substrate); }
};

B3soiCharges ChargesOf(const B3soiInstance& fet, const OrientedDuals& bias, const B3soiChannel& c,
                       const B3soiBodyCurrents& b, const DeviceTemperature& t,
                       const OrientedBias& oriented);

/// What the substrate under one end holds, at that end's voltage over it: c1 below v1, c2 above
/// v2, and between them a capacitance that bends quadratically away from each, turning at `turn`.
template <class T>
T SubstrateCharge(const T& v, const SubstrateCapacitance& s, Real turn) {
    if (v <= s.v1) return s.c1 * v;
    if (v >= s.v2) return s.c2 * (v - s.v1) - s.offset;
    if (v <= turn) {
        const T above = v - s.v1;
        return s.c1 * v + s.curvatureBelow * above * above * above / 3;
    }
    const T below = s.v2 - v;
    return s.c2 * (v - s.v1) - s.offset + s.curvatureAbove * below * below * below / 3;
}

}  // namespace vorna::VORNA_SOLVER::b3soi
