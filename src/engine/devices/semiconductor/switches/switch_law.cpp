/*
 * Settles a switch's card into a conductance law and evaluates it. The constructor refuses zero
 * resistances, fills in defaults and, for a smooth switch, fits a cubic to the logarithm of the
 * conductance. Conductance and LogSlope then only read those coefficients, with the control
 * measured from the threshold.
 */
#include "engine/devices/semiconductor/switches/switch_law.h"

#include <cmath>
#include <utility>

#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {

void RefuseZeroResistances(const Given<Real>& ron, const Given<Real>& roff, const ModelHead& model,
                           const ZeroResistanceTexts& texts) {
    if (ron.given && *ron == 0) FatalError(texts.on, model.name);
    if (roff.given && *roff == 0) FatalError(texts.off, model.name);
}

SwitchLaw::SwitchLaw(const SwitchCard& card, const ModelHead& model,
                     const ZeroResistanceTexts& texts, Real fullOn, Real gmin) {
    RefuseZeroResistances(card.ron, card.roff, model, texts);
    Real ron = card.ron.Or(1);
    Real roff = card.roff.Or(1 / gmin);
    threshold_ = card.threshold.Or(0);
    hysteresis_ = card.hysteresis.Or(0);
    bool exchanged = false;
    if (card.smooth || card.on.given || card.off.given) {
        const Real on = card.on.Or(fullOn);
        const Real off = card.off.Or(0);
        // With on = 0 and off = 1 both become 0.5; the hysteresis is then negated, which marks the
        // law as smooth.
        threshold_ = (on + off) / 2;
        hysteresis_ = (off - on) / 2;
        // The off state lies above the on state: the resistances trade places.
        exchanged = hysteresis_ > 0;
        if (exchanged) hysteresis_ = -hysteresis_;
    }
    if (IsSmooth()) {
        // Their logarithms are taken; the message names the resistance as the card gives it.
        RequireParameter(ron > 0, model, "ron", "positive");
        RequireParameter(roff > 0, model, "roff", "positive");
    }
    if (exchanged) std::swap(ron, roff);
    gon_ = 1 / ron;
    goff_ = 1 / roff;
    if (!IsSmooth()) return;
    const Real h3 = hysteresis_ * hysteresis_ * hysteresis_;
    // The cubic is level at u = h and u = -h, so the conductance meets both flat ends without a
    // kink. With ron = 1 and roff = 1e6 it is 1e-3 at u = 0.
    a_ = (std::log(gon_) - std::log(goff_)) / (4 * h3);
    b_ = std::log(goff_) + 2 * h3 * a_;
    c_ = -3 * hysteresis_ * hysteresis_ * a_;
}

// Needs a smooth law: h is negative there, so the first test is the lower edge.
Real SwitchLaw::Conductance(Real u) const {
    if (u <= hysteresis_) return goff_;
    if (u >= -hysteresis_) return gon_;
    return std::exp((a_ * u * u + c_) * u + b_);
}

Real SwitchLaw::LogSlope(Real u) const {
    return InTransition(u) ? 3 * a_ * u * u + c_ : 0;
}

}  // namespace vorna::VORNA_SOLVER
