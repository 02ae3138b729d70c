/*
 * Computes the static current of a junction and limits its Newton steps. The constructor scales
 * the model to one size and temperature, and Current adds forward conduction, gmin and two
 * breakdown exponentials. With recombination or high injection, the forward curve is replaced by
 * its tangent above a knee that is searched for once, at construction. The model is kept by
 * pointer and must outlive the object.
 */
#include "engine/devices/semiconductor/diode/junction_diode.h"

#include <algorithm>

#include "engine/devices/semiconductor/shared/limiters.h"

namespace vorna::VORNA_SOLVER {

JunctionDiode::JunctionDiode(const JunctionDiodeParameters& model, Real size,
                             const TemperatureScaling& temperature, Real gmax)
    : model_(&model),
      recombination_(size * model.isr, model.nr * temperature.vt),
      injectionKnee_(size * model.ikf * temperature.Quadratic(model.tikf, 0)),
      breakdownVoltage_(model.bv * temperature.Quadratic(model.tbv1, model.tbv2)),
      lowLevelBreakdown_(size * model.ibvl, model.nbvl * temperature.vt, size * gmax),
      lowLevelAtZeroBias_(lowLevelBreakdown_.Exponential(Sloped(-breakdownVoltage_)).value),
      forwardVt_(model.n * temperature.vt),
      breakdownVt_(model.nbv * temperature.vt),
      breakdownCritical_(CriticalVoltage(model.ibvl, breakdownVt_)) {
    const Real saturation = model.is * temperature.SaturationFactor(model.eg, model.xti, model.n);
    forwardCritical_ = CriticalVoltage(saturation, forwardVt_);

    const bool isExtended = model.isr > 0 || model.ikf > 0;
    // A plain diode has its conductance capped inside the exponential. An extended one leaves it
    // uncapped, because the cap must apply to the combined current, through the knee found next.
    diffusion_ = {size * saturation, forwardVt_, isExtended ? kInfinity : size * gmax};
    if (isExtended) FindConductanceKnee(size * gmax);
    if (breakdownVoltage_ != 0) breakdown_ = {size * model.ibv, breakdownVt_, size * gmax};
    if (model.cjo != 0) {
        const Real cj = size * model.cjo * temperature.CapacitanceFactor(model.vj, model.mj);
        depletion_ = {cj, model.vj, model.mj, model.fc};
    }
}

/// Grows with the width of the depletion layer.
Sloped JunctionDiode::Recombination(const Sloped& v) const {
    if (model_->isr <= 0) return {};
    const Sloped depth = 1 - v / model_->vj;
    // The 0.005 keeps the base above zero at v = vj, so that power and slope stay finite; for mj =
    // 0.5 the factor there is about 0.27. The exponent is halved because the depth is squared.
    return recombination_(v) * pow(depth * depth + Real{0.005L}, model_->mj / 2);
}

Sloped JunctionDiode::Injection(const Sloped& v) const {
    const Sloped diffusion = diffusion_(v);
    if (injectionKnee_ <= 0 || diffusion <= 0) return diffusion;
    // At three times the knee current the root is 2 and half the diffusion current remains; far
    // above it the current grows only as the square root. Reverse currents returned earlier, so
    // the root never sees a negative argument.
    return diffusion / sqrt(1 + diffusion / injectionKnee_);
}

Sloped JunctionDiode::ForwardCurrent(const Sloped& v) const {
    if (v >= conductanceKnee_) return tangentAtKnee_.conductance * v + tangentAtKnee_.current;
    return Injection(v) + Recombination(v);
}

/// Climbs until the conductance passes `gmax`, then bisects the last stride. A diode that is that
/// steep from the outset gets no knee.
void JunctionDiode::FindConductanceKnee(Real gmax) {
    constexpr Real kLowest = 0.011, kHighest = 100, kStride = 1.1;
    constexpr int kBisections = 30;
    const auto belowGmax = [&](Real v) { return ForwardCurrent(Varying(v)).partials[0] < gmax; };
    if (!belowGmax(kLowest)) return;

    Real low = kLowest;
    while (low < kHighest && belowGmax(low * kStride)) low *= kStride;
    Real high = low * kStride;
    // Narrows a stride of a tenth of `low` by 2^30, about 1e9. The conductance at `low` stays
    // below gmax throughout, so that end is the one used.
    for (int i = 0; i < kBisections; ++i) {
        const Real middle = (low + high) / 2;
        (belowGmax(middle) ? low : high) = middle;
    }
    // Must precede setting the knee: ForwardCurrent at `low` would otherwise already return the
    // still empty tangent.
    tangentAtKnee_ = Linearise(ForwardCurrent(Varying(low)), low);
    conductanceKnee_ = low;
}

Sloped JunctionDiode::Current(const Sloped& v, Real gmin) const {
    const Sloped pastBreakdown = -(v + breakdownVoltage_);
    // Subtracting its value at zero bias makes the low-level term vanish at 0 V.
    return ForwardCurrent(v) + gmin * v - breakdown_.Exponential(pastBreakdown) -
           (lowLevelBreakdown_.Exponential(pastBreakdown) - lowLevelAtZeroBias_);
}

Real JunctionDiode::Limit(Real proposed, Real old, bool& limited) const {
    const Real bv = breakdownVoltage_;
    // Steps ending above about ten thermal voltages short of breakdown count as forward. For bv =
    // 5 and a forwardVt_ of 0.026 that is above -4.74 V; a tiny bv moves the border to 0.
    if (!model_->bv.given || proposed >= std::min<Real>(10 * forwardVt_ - bv, 0)) {
        return LimitJunction(proposed, old, forwardVt_, forwardCritical_, limited);
    }
    // From 0 V with bv = 5, a proposal of -100 is first cut to -10.
    if (bv > 0 && proposed < old - 2 * bv) {
        proposed = old - 2 * bv;
        limited = true;
    }
    // Measured as the distance past breakdown, the reverse exponential looks like a forward one,
    // so the same limiter serves and its result is mapped back.
    return -bv -
           LimitJunction(-bv - proposed, -bv - old, breakdownVt_, breakdownCritical_, limited);
}

}  // namespace vorna::VORNA_SOLVER
