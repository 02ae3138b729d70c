/// How the voltage- and current-controlled switches turn their control into a conductance: on and
/// off with hysteresis, or smoothly, with a log-conductance that is a cubic of the control.
#pragma once

#include <string_view>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/given.h"

namespace vorna::VORNA_SOLVER {

/// The parameters of a model card, in the words of the voltage-controlled switch: the current-
/// controlled one names them it, ih, ion and ioff.
struct SwitchCard {
    bool smooth = false;  ///< asked for by the type's word
    Given<Real> threshold, hysteresis, on, off;
    Given<Real> ron, roff;
};

class SwitchLaw {
public:
    SwitchLaw() = default;
    /// Settles the defaults: `fullOn` is the control of the full on state of a smooth switch.
    /// `kind` begins the messages, "Voltage" or "Current".
    SwitchLaw(const SwitchCard& card, const ModelHead& model, std::string_view kind, Real fullOn,
              Real gmin);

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

}  // namespace vorna::VORNA_SOLVER
