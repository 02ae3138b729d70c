/// The load of one special-function instance: what every kind reads, the decision bookkeeping
/// that makes logic transitions converge, the propagation delay, and the output stage that turns
/// the kind's drive fractions into currents at pins 6 and 7.
#pragma once

#include "engine/devices/basic/special/instance.h"
#include "engine/devices/basic/table.h"

namespace vorna::VORNA_SOLVER::special {

class LoadPass {
public:
    LoadPass(Circuit& circuit, SpecialInstance& instance);

    Circuit& circuit;
    SpecialInstance& a;
    const Real v8;   ///< every voltage is taken from pin 8
    const Real thr;  ///< a pin is high at or above this
    /// The decision before this load: of the accepted point on the first load of a time point.
    const bool previousState;
    bool bothClamps = true;
    Real x6 = 0, x7 = 0;  ///< drive fractions: 0 low, 1 high

    Real V(int pin) const { return circuit.rhsOld[a.Pin(pin)]; }
    Real Above8(int pin) const { return V(pin) - v8; }
    bool High(int pin) const { return V(pin) >= thr; }
    bool ConnectedHigh(int pin) const { return a.Connected(pin) && High(pin); }
    Real& State0(int slot) const { return circuit.state0[a.stateBase + slot]; }
    Real& State1(int slot) const { return circuit.state1[a.stateBase + slot]; }

    /// The DC operating point, or the first load of any DC solve.
    bool OpPass() const {
        return circuit.mode == Mode::DcOp || circuit.mode == Mode::TransientOp ||
               circuit.init == Init::Junction;
    }
    /// An operating point that holds the kind at its given initial condition.
    bool HeldAtIc() const { return OpPass() && a.ic.given; }
    bool FirstIteration() const { return circuit.newtonIteration == 0; }
    int PreviousState() const { return previousState; }
    void Fail() const { circuit.NotConverged(a); }

    /// Drives a current into the pin, out of pin 8.
    void Inject(int pin, Real current) const;
    /// Evaluates on the first iteration of a solve and keeps the value for the others.
    Real Evaluate(std::optional<BoundExpression>& expression, Real& kept) const;

    /// Lets a logic decision stand only while the reason for it holds; a decision that is
    /// withdrawn counts as not converged.
    template <class Holds>
    int Bookkeep(int d, Reason reason, Holds holds, bool recordAlways) const {
        if (!circuit.IsTransient()) return d;
        if (a.decisionPending && !holds(a.pendingReason)) {
            Fail();
            d = d == 0 ? 1 : 0;
        }
        if (d != PreviousState() && (recordAlways || !a.decisionPending)) {
            a.decisionPending = true;
            a.pendingReason = reason;
        }
        return d;
    }

    /// The decision that drives the output, `td` after the decision `d`.
    int ApplyOutputDelay(int d) const;
    /// The end of every gate: the delayed decision at pin 7, its complement at pin 6.
    void EndGate(int d);
};

// The kinds.
void LoadAnd(LoadPass& pass);
void LoadOr(LoadPass& pass);
void LoadXor(LoadPass& pass);
void LoadSchmitt(LoadPass& pass);
void LoadSrFlop(LoadPass& pass);
void LoadDFlop(LoadPass& pass);
void LoadSwitchYard(LoadPass& pass);
void LoadCounter(LoadPass& pass);
void LoadAmp(LoadPass& pass);
void LoadOta(LoadPass& pass);
void LoadVaristor(LoadPass& pass);
void LoadOscillator(LoadPass& pass);
void LoadOnOffController(LoadPass& pass);
void LoadPwmController(LoadPass& pass);
void LoadModulator(LoadPass& pass);
void LoadDac5(LoadPass& pass);
void LoadSampleHold(LoadPass& pass);
void LoadPhaseDetector(LoadPass& pass);
void LoadSpiDac(LoadPass& pass);
void LoadSmbusDac(LoadPass& pass);

/// The serial DACs take their bits from the solution of an accepted point.
void AcceptSpiDac(const LoadPass& pass);
void AcceptSmbusDac(const LoadPass& pass);

/// The value of the table at x, and the slope of its segment; a hit on a point takes its y.
Table::Sample LookUpTable(const std::vector<Real>& pairs, Real x);

}  // namespace vorna::VORNA_SOLVER::special
