/*
 * Builds a diode characteristic from an off line and two Conduction pieces, one for forward and
 * one for breakdown. Each piece is given the distance past its threshold and returns the current
 * gained there, so IdealDiode adds the off current at that threshold and mirrors the signs for
 * breakdown. The constructors work out offsets and curvatures once, and evaluation only picks a
 * segment.
 */
#include "engine/devices/semiconductor/diode/ideal_diode.h"

#include "engine/devices/semiconductor/shared/soft_limit.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kDefaultOnConductance = 1000;

Real ConductanceOr(Real resistance, Real fallback) {
    return resistance != 0 ? 1 / resistance : fallback;
}

}  // namespace

IdealDiode::Conduction::Conduction(Real conductance, Real offConductance, Real limit,
                                   Real cornerWidth)
    : conductance_(conductance),
      offConductance_(offConductance),
      limit_(limit),
      cornerWidth_(cornerWidth) {
    // Without a corner both offset and curvature stay 0, and the line starts at the threshold
    // itself.
    if (cornerWidth <= 0) return;
    // Makes line and parabola meet at the corner's end. With on = 1, off = 0 and a width of 0.2
    // the offset is 0.1 and the curvature 2.5, so both give 0.1 there. The offset must be set
    // before BeyondCorner is asked for its slope.
    offset_ = limit > 0 ? OffsetUnderLimit() : cornerWidth * (1 - offConductance / conductance) / 2;
    const Real slopeAtEnd = BeyondCorner(Varying(cornerWidth)).partials[0];
    curvature_ = (slopeAtEnd - offConductance) / (2 * cornerWidth);
}

/// The parabola rises by its width times its mean slope. For t, the tanh at its end, that gives
/// t = on (1 - t²) + off. Where no offset within the corner solves this, take the middle.
Real IdealDiode::Conduction::OffsetUnderLimit() const {
    const Real on = cornerWidth_ * conductance_ / (2 * limit_);
    const Real off = cornerWidth_ * offConductance_ / (2 * limit_);
    // The positive root of on t² + t = on + off, written so that a small `on` neither cancels
    // digits nor divides by zero. For on = 1 and off = 0 it gives t = 0.618.
    const Real t = 2 * (on + off) / (1 + std::sqrt(1 + 4 * on * (on + off)));
    const Real offset = cornerWidth_ - std::atanh(t) * limit_ / conductance_;
    // A t of 1 or more makes atanh infinite or not a number; the comparison then fails as well and
    // the middle is taken.
    return offset > 0 ? offset : cornerWidth_ / 2;
}

Sloped IdealDiode::Conduction::BeyondCorner(const Sloped& excess) const {
    const Sloped unlimited = conductance_ * (excess - offset_);
    return limit_ > 0 ? SoftLimit(unlimited / limit_, limit_) : unlimited;
}

Sloped IdealDiode::Conduction::Current(const Sloped& excess) const {
    if (excess > cornerWidth_) return BeyondCorner(excess);
    return excess * (offConductance_ + curvature_ * excess);
}

// The members build on each other in their declared order: the off conductance serves both pieces,
// and breakdown without Rrev borrows the forward conductance. Without Vrev the threshold is
// infinite and breakdown is never entered.
IdealDiode::IdealDiode(const IdealDiodeParameters& parameters, Real gmin)
    : forwardVoltage_(parameters.vfwd),
      reverseVoltage_(parameters.vrev.Or(kInfinity)),
      offConductance_(ConductanceOr(parameters.roff, gmin)),
      forward_(ConductanceOr(parameters.ron, kDefaultOnConductance), offConductance_,
               parameters.ilimit, parameters.epsilon),
      reverse_(ConductanceOr(parameters.rrev, forward_.Conductance()), offConductance_,
               parameters.revilimit, parameters.revepsilon) {}

Sloped IdealDiode::Current(Real voltage) const {
    const Sloped v = Varying(voltage);
    if (v > forwardVoltage_) {
        return offConductance_ * forwardVoltage_ + forward_.Current(v - forwardVoltage_);
    }
    if (v < -reverseVoltage_) {
        // The excess is mirrored to be positive and the result negated, so the slope changes sign
        // twice and stays positive.
        return -offConductance_ * reverseVoltage_ - reverse_.Current(-v - reverseVoltage_);
    }
    return offConductance_ * v;
}

Real IdealDiode::NominalConductance(Real voltage) const {
    if (voltage >= forwardVoltage_) return forward_.Conductance();
    return voltage <= -reverseVoltage_ ? reverse_.Conductance() : offConductance_;
}

}  // namespace vorna::VORNA_SOLVER
