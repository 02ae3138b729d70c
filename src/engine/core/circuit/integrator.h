/// The formulas of one time step: those that turn a charge's history into its current, and those
/// that estimate the error of doing so.
#pragma once

#include <array>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

enum class IntegMethod { Trapezoidal, Gear };

/// The present time step, then the steps that ended at the last accepted points.
using StepHistory = std::array<Real, 3>;

/// All weights are zero outside a transient analysis, so that charges carry no current there.
struct Integrator {
    IntegMethod method = IntegMethod::Trapezoidal;
    int order = 1;

    /// i0 = ag0 (q0 - q1) + olderCharge (q2 - q1) - lastCurrent i1, where 0 is the present point.
    /// So `ag0` times a capacitance is its companion conductance.
    Real ag0 = 0;
    Real olderCharge = 0;
    Real lastCurrent = 0;

    /// Applied to q0 - q1, q1 - q2 and q2 - q3, these give the error in the current divided by
    /// the step to the power `order`.
    std::array<Real, 3> errorWeights{};

    /// The present step over the last: how far a straight line through the last two accepted
    /// states runs on to the present time.
    Real predictionRatio = 0;
    /// The weights of the last three accepted states in their parabola's value at the present
    /// time. Where the states bend smoothly, it guesses nearer than the straight line.
    std::array<Real, 3> predictionWeights{};

    static Integrator ForStep(IntegMethod method, int order, const StepHistory& steps);
};

}  // namespace vorna::VORNA_SOLVER
