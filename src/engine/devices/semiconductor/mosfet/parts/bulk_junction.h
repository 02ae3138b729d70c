/// The junction between the bulk of a MOSFET and its drain or source.
#pragma once

#include "engine/devices/semiconductor/mosfet/parts/bias.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {

/// Of one device at one temperature.
struct BulkJunction {
    static constexpr int kStateCount = 2;

    JunctionCurrent diode;
    Real nvt = 0;
    Real criticalVoltage = 0;
    bool linearInReverse = false;  ///< below zero the current follows its tangent
    Real transitTime = 0;
    DepletionCharge bottom;
    DepletionCharge sidewall;
    DepletionCharge gateEdge;  ///< the sidewall towards the channel, if the model tells it apart

    /// Inlined, so that its exponential overlaps the rest of a load.
    [[gnu::always_inline]] Sloped Current(Real voltage, Real gmin) const {
        const Sloped v = Varying(voltage);
        if (linearInReverse && voltage <= 0) return (diode.SaturationCurrent() / nvt + gmin) * v;
        if (diode.VanishesAt(voltage, gmin)) return -diode.SaturationCurrent() + gmin * v;
        return diode(v) + gmin * v;
    }

    bool StoresCharge() const {
        return transitTime != 0 || bottom.ZeroBiasCapacitance() != 0 ||
               sidewall.ZeroBiasCapacitance() != 0 || gateEdge.ZeroBiasCapacitance() != 0;
    }

    Sloped Charge(Real voltage, const Sloped& current) const {
        const Sloped v = Varying(voltage);
        return transitTime * current + bottom(v) + sidewall(v) + gateEdge(v);
    }
};

/// Limits the step of the junction that is nearer to conducting.
inline MosBias LimitBulkBias(MosBias proposed, const MosBias& old, const BulkJunction& source,
                             const BulkJunction& drain, bool& limited) {
    if (proposed.IsReversed()) {
        proposed.vbs = proposed.vds + LimitJunction(proposed.Vbd(), old.Vbd(), drain.nvt,
                                                    drain.criticalVoltage, limited);
    } else {
        proposed.vbs =
            LimitJunction(proposed.vbs, old.vbs, source.nvt, source.criticalVoltage, limited);
    }
    return proposed;
}

}  // namespace vorna::VORNA_SOLVER
