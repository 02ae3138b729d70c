/// How the voltage- and current-controlled switches turn their control into a conductance: on and
/// off with hysteresis, or smoothly, with a log-conductance that is a cubic of the control. Also
/// the words of their cards and element lines, which both read alike.
#pragma once

#include <string_view>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/given.h"
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER {

/// The parameters of a model card, in the words of the voltage-controlled switch: the current-
/// controlled one names them it, ih, ion and ioff.
struct SwitchCard {
    bool smooth = false;  ///< asked for by the type's word
    Given<Real> threshold, hysteresis, on, off;
    Given<Real> ron, roff;
};

/// What ends a run whose card gives a resistance of exactly 0; each names the model.
struct ZeroResistanceTexts {
    const char* on;
    const char* off;
};

inline constexpr ZeroResistanceTexts kVoltageControlledTexts{
    "Voltage Controlled switch model \"%s\" cannot have zero on resistance.",
    "Voltage Controlled switch model \"%s\" cannot have zero off resistance."};
inline constexpr ZeroResistanceTexts kCurrentControlledTexts{
    "Current Controlled switch model \"%s\" cannot have zero on resistance.",
    "Current Controlled switch model \"%s\" cannot have zero off resistance."};

void RefuseZeroResistances(const Given<Real>& ron, const Given<Real>& roff, const ModelHead& model,
                           const ZeroResistanceTexts& texts);

class SwitchLaw {
public:
    SwitchLaw() = default;
    /// Settles the defaults: `fullOn` is the control of the full on state of a smooth switch.
    SwitchLaw(const SwitchCard& card, const ModelHead& model, const ZeroResistanceTexts& texts,
              Real fullOn, Real gmin);

    /// Negative hysteresis.
    bool IsSmooth() const { return hysteresis_ < 0; }
    Real Threshold() const { return threshold_; }
    Real Hysteresis() const { return hysteresis_; }
    Real Gon() const { return gon_; }
    Real Goff() const { return goff_; }

    /// Of a smooth switch at u = control - threshold: goff up to u = h, gon from u = -h.
    Real Conductance(Real u) const;
    /// d ln g / du between the two.
    Real LogSlope(Real u) const;
    bool InTransition(Real u) const { return u > hysteresis_ && u < -hysteresis_; }

private:
    Real threshold_ = 0, hysteresis_ = 0;
    Real gon_ = 1, goff_ = 0;
    Real a_ = 0, b_ = 0, c_ = 0;  ///< ln g = a u³ + c u + b
};

/// A real of `SwitchCard`, for a model record that holds one as `card`.
template <class Model, Given<Real> SwitchCard::*Field>
void ReadSwitchCard(Model& model, ParamValue& value) {
    value.ReadInto(model.card.*Field);
}

/// The type's word: whether it asks for a smooth switch.
template <class Model, bool Smooth>
void SetSwitchKind(Model& model, ParamValue& value) {
    SkipValue(Ignored::Flag, value);
    model.card.smooth = Smooth;
}

/// "on" and "off" of an element line, for an instance that holds `startsOn`.
template <class Instance>
void ReadStartsOn(Instance& s, ParamValue& value) {
    value.ReadInto(s.startsOn);
}

template <class Instance>
void ReadStartsOff(Instance& s, ParamValue& value) {
    bool off = false;
    value.ReadInto(off);
    if (off) s.startsOn = false;
}

}  // namespace vorna::VORNA_SOLVER
