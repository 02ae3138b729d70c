/// How the threshold voltage and the mobility of a MOSFET follow temperature.
#pragma once

#include <cmath>

#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER {

/// What is added to the threshold, as the netlist signs it, before any body effect.
inline Real ThresholdShift(const TemperatureScaling& scaling, Real nominalPhi, Real polarity) {
    const Real gapNarrowing = BandGap(scaling.nominal) - BandGap(scaling.actual);
    return (gapNarrowing + polarity * (scaling.Potential(nominalPhi) - nominalPhi)) / 2;
}

inline Real MobilityFactor(const TemperatureScaling& scaling) {
    return 1 / (scaling.ratio * std::sqrt(scaling.ratio));
}

}  // namespace vorna::VORNA_SOLVER
