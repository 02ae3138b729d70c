/// The time functions of the independent sources: PULSE, SINE, EXP, SFFM and PWL.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/constants.h"

namespace vorna::VORNA_SOLVER {

/// A function of time that also tells the transient analysis how to follow it.
class Waveform {
public:
    virtual ~Waveform() = default;

    virtual Real ValueAt(Real time) const = 0;
    /// The longest step from `time` that still resolves the curve.
    virtual Real StepLimit(Real /*time*/) const { return kInfinity; }
    /// The first instant later than `time` at which the slope jumps, or infinity.
    virtual Real NextCorner(Real /*time*/) const { return kInfinity; }
};

// These take the numbers in the order of the card. Edge times and time constants that are left
// out, or are zero, become the print step of the analysis.

/// V1 V2 Tdelay Trise Tfall Ton Tperiod Ncycles
std::unique_ptr<Waveform> MakePulse(std::span<const Real> numbers, Real printStep);
/// Voffset Vamp Freq Td Theta Phi Ncycles
std::unique_ptr<Waveform> MakeSine(std::span<const Real> numbers);
/// V1 V2 Td1 Tau1 Td2 Tau2
std::unique_ptr<Waveform> MakeExponential(std::span<const Real> numbers, Real printStep);
/// Voff Vamp Fcar MDI Fsig
std::unique_ptr<Waveform> MakeFrequencyModulated(std::span<const Real> numbers);

}  // namespace vorna::VORNA_SOLVER
