/// The current and the depletion charge of a pn junction. Both objects are made when the
/// temperature is known, and are then evaluated at a dual voltage, which carries the slopes.
#pragma once

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "engine/core/constants.h"
#include "engine/core/device/nonlinear_stamp.h"

namespace vorna::VORNA_SOLVER {

/// A function of one voltage, with its slope in `partials[0]`.
using Sloped = RealDual<1>;

/// A voltage as the variable of a `Sloped` function.
inline Sloped Varying(Real voltage) {
    return Sloped::Variable(voltage, 0);
}

/// The tangent of a current that was evaluated at `voltage`.
inline Companion Linearise(const Sloped& current, Real voltage) {
    return {current.partials[0], current.value - current.partials[0] * voltage};
}

/// Where the current's curve bends most sharply; 0 for a junction that carries no current.
Real CriticalVoltage(Real saturationCurrent, Real nvt);

/// is (exp(v / nvt) - 1), continued as a straight line from where its slope reaches `gmax`.
class JunctionCurrent {
public:
    JunctionCurrent() = default;
    JunctionCurrent(Real saturationCurrent, Real nvt, Real gmax = kInfinity);

    /// Inlined, so that the exponential overlaps the rest of a device's load.
    template <size_t N>
    [[gnu::always_inline]] RealDual<N> operator()(const RealDual<N>& v) const {
        return Exponential(v) - saturation_;
    }

    /// The same without the -1, as a breakdown current is.
    template <size_t N>
    [[gnu::always_inline]] RealDual<N> Exponential(const RealDual<N>& v) const {
        if (v.value > knee_) return v.Chain(currentAtKnee_ + gmax_ * (v.value - knee_), gmax_);
        const Real exponent = v.value * inverseNvt_;
        if (saturation_ == 0 || exponent < kUnderflow) return {};
        // A junction whose ends are tied together sits at exactly zero, and exp(0) is slow to
        // compute for what it gives.
        const Real current = exponent == 0 ? saturation_ : saturation_ * Exp(exponent);
        return v.Chain(current, current * inverseNvt_);
    }

    Real SaturationCurrent() const { return saturation_; }

    /// Whether at `v` the exponential is lost in rounding, both against the -1 and, in the slope,
    /// against a parallel conductance `gmin`: the current is then -is exactly, with no slope of
    /// its own, and the exponential need not be computed.
    bool VanishesAt(Real v, Real gmin) const {
        // Below it the exponential is under 2^-(digits + 4), far within the rounding of 1 in either
        // build; the slope it adds is then as far within the rounding of gmin, which is above
        // is / nvt.
        constexpr Real kDepth =
            -(std::numeric_limits<Real>::digits + 4) * std::numbers::ln2_v<Real>;
        return v * inverseNvt_ < kDepth && saturation_ * inverseNvt_ < gmin;
    }

private:
    /// Below this the exponential is as good as zero, and slow to compute.
    static constexpr Real kUnderflow = -500;

    Real saturation_ = 0;
    Real inverseNvt_ = 0;
    Real gmax_ = 0;
    Real knee_ = kInfinity;
    Real currentAtKnee_ = 0;
};

/// The charge whose capacitance is cj (1 - v / vj)^-m, continued as a straight line above fc vj.
/// Any grading coefficient m will do, 1 included; fc must be below 1.
class DepletionCharge {
public:
    DepletionCharge() = default;
    DepletionCharge(Real cj, Real vj, Real m, Real fc);

    template <size_t N>
    RealDual<N> operator()(const RealDual<N>& v) const {
        if (cj_ == 0) return {};
        const Sloped charge = v.value < knee_ ? BelowKnee(v.value) : AboveKnee(v.value);
        return v.Chain(charge.value, charge.partials[0]);
    }

    Real ZeroBiasCapacitance() const { return cj_; }

private:
    Sloped BelowKnee(Real v) const {
        const Real depth = 1 - v * inverseVj_;
        if (m_ == 1) return {-chargeScale_ * std::log(depth), {cj_ / depth}};
        const Real shape = m_ == 0.5 ? 1 / std::sqrt(depth) : std::exp(-m_ * std::log(depth));
        return {chargeScale_ * (1 - depth * shape), {cj_ * shape}};
    }

    Sloped AboveKnee(Real v) const {
        const Real over = v - knee_;
        const Real capacitance = atKnee_.partials[0];
        return {atKnee_.value + over * (capacitance + over * capacitanceSlope_ / 2),
                {capacitance + over * capacitanceSlope_}};
    }

    Real cj_ = 0;
    Real inverseVj_ = 0;
    Real m_ = 0;
    Real chargeScale_ = 0;
    Real knee_ = 0;
    Sloped atKnee_;
    Real capacitanceSlope_ = 0;
};

/// Ends the run unless `holds`, with "<model>: parameter <parameter> must be <requirement>."
void RequireParameter(bool holds, const ModelHead& model, std::string_view parameter,
                      std::string_view requirement);

}  // namespace vorna::VORNA_SOLVER
