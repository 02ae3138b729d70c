// The framework of the special-function load: the prologue that starts each time point from the
// accepted decisions, the propagation delay, and the output stage.
#include <cmath>

#include "engine/devices/basic/special/load_pass.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

using enum Kind;

/// The output is held at the initial condition, and the kind is not evaluated.
void HoldAtInitialCondition(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    pass.State0(kDecision) = a.ic;
    pass.State0(kTurnOnTime) = 0;
    pass.x7 = a.ic;
    pass.x6 = a.ic <= 0.5 ? 1 : 0;
    if (a.kind == kOnOffController && a.Connected(6) && a.maxon != 0 && a.minoff != 0) pass.x6 = -1;
}

/// Sets the event records and the states to the initial condition.
void StartEventRecords(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const int s = a.ic > 0.5 ? 1 : 0;
    for (OutputEventRecord* record : {&a.accepted, &a.working}) {
        record->time = pass.circuit.time;
        record->pendingTime = -1;
        record->input = record->pendingState = record->output = record->decision = s;
        record->inputB = 0;
        record->eventTime = -1;
    }
    for (Real& (LoadPass::*state)(int) const : {&LoadPass::State0, &LoadPass::State1}) {
        (pass.*state)(kDecision) = a.ic;
        (pass.*state)(kDrive7) = a.ic;
        (pass.*state)(kTurnOnTime) = pass.circuit.time;
        (pass.*state)(kEnableState) = 0;
        (pass.*state)(kGoState) = 0;
    }
}

/// A new time point starts from the accepted decisions; a delayed transition may fall due.
void StartTimePoint(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const Real time = pass.circuit.time;
    a.changedThisPoint = false;
    a.decisionPending = false;
    a.toggleSampled = false;
    a.working = a.accepted;
    OutputEventRecord& w = a.working;
    if (a.td != 0 && HasDelay(a.kind)) {
        if (w.pendingTime < 0) {
            if (w.input != w.output) {
                w.pendingState = w.input;
                w.pendingTime = (w.time + time) / 2;
                if (a.td + w.pendingTime - time <= 0) {
                    w.output = w.input;
                    w.pendingTime = -1;
                }
            }
        } else if (a.td + w.pendingTime - time <= 0) {
            if (w.input == w.pendingState) w.output = w.pendingState;
            w.pendingTime = -1;
        }
    }
    for (const int slot : {kDecision, kDrive6, kDrive7, kTurnOnTime, kSampleTime, kSampleValue,
                           kEnableVoltage, kEnableState, kGoState}) {
        pass.State0(slot) = pass.State1(slot);
    }
}

void LoadKind(LoadPass& pass) {
    switch (pass.a.kind) {
        case kAnd: return LoadAnd(pass);
        case kOr: return LoadOr(pass);
        case kXor: return LoadXor(pass);
        case kSchmitt: return LoadSchmitt(pass);
        case kSrFlop: return LoadSrFlop(pass);
        case kDFlop: return LoadDFlop(pass);
        case kSwitchYard: return LoadSwitchYard(pass);
        case kCounter: return LoadCounter(pass);
        case kAmp: return LoadAmp(pass);
        case kOta: return LoadOta(pass);
        case kVaristor: return LoadVaristor(pass);
        case kOscillator: return LoadOscillator(pass);
        case kOnOffController: return LoadOnOffController(pass);
        case kPwmController: return LoadPwmController(pass);
        case kModulator: return LoadModulator(pass);
        case kDac5: return LoadDac5(pass);
        case kSampleHold: return LoadSampleHold(pass);
        case kPhaseDetector: return LoadPhaseDetector(pass);
        case kSpiDac: return LoadSpiDac(pass);
        case kSmbusDac: return LoadSmbusDac(pass);
        case kNone: InternalError(24);
    }
}

/// Which clamp of an output conducts: +1 the upper, -1 the lower, 0 none.
int ConductingClamp(const LoadPass& pass, Real x, Real vo) {
    const SpecialInstance& a = pass.a;
    if (pass.bothClamps || x > 0.5) {
        if (vo >= a.vhigh) return 1;
        if (pass.bothClamps && vo <= a.vlow) return -1;
    } else if (x < 0.5 && vo <= a.vlow) {
        return -1;
    }
    return 0;
}

/// Whether the kind's initial condition is a drive fraction rather than a voltage.
bool InitialConditionIsFraction(Kind kind) {
    return !IsAnyOf(kind, {kOta, kVaristor, kModulator, kSampleHold, kPhaseDetector});
}

/// Whether pin 6 starts as the complement of pin 7. The switch yard steers its input to pin 6
/// and the DACs drive no level there, so their pin 6 starts where pin 7 does.
bool Pin6StartsComplemented(Kind kind) {
    return !IsAnyOf(kind, {kSwitchYard, kDac5, kSpiDac, kSmbusDac});
}

/// Drives output pin `pin` from fraction x through its clamps, Norton source and capacitance.
Real LoadOutput(LoadPass& pass, int pin, Real x, int clampSlot, int chargeSlot,
                const ConductanceStamp& stamp) {
    SpecialInstance& a = pass.a;
    Circuit& circuit = pass.circuit;
    const Real vo = pass.Above8(pin);
    Real total = 0;
    int clamp = 0;
    if (a.gclamp != 0) clamp = ConductingClamp(pass, x, vo);
    if (clamp != 0) {
        const Real level = clamp > 0 ? a.vhigh : a.vlow;
        stamp.Load(circuit, {a.gclamp, -a.gclamp * level});
        total += a.gclamp;
    }
    pass.State0(clampSlot) = clamp;

    const Real g = x * a.gdiff + a.glow;
    stamp.Load(circuit, {g, -(x * a.idiff + a.ilow)});
    total += g;

    const bool capActive = circuit.mode == Mode::Transient || circuit.mode == Mode::TransientOp;
    if (a.cout != 0 && capActive) {
        const bool useIc = (circuit.IsDc() && circuit.init == Init::Junction) ||
                           (circuit.uic && circuit.init == Init::Transient);
        // Where set-up made the initial condition a fraction of the swing, the charge starts at
        // the level that it stands for: pin 7 at the fraction, pin 6 mostly at its complement.
        const bool complemented = chargeSlot == kCharge6 && Pin6StartsComplemented(a.kind);
        const Real share = complemented ? 1 - a.ic : *a.ic;
        const Real icLevel = InitialConditionIsFraction(a.kind)
                                 ? a.lowLevel + share * (a.highLevel - a.lowLevel)
                                 : *a.ic;
        const Real v = useIc ? icLevel : vo;
        Real& charge = pass.State0(chargeSlot);
        if (!circuit.IsTransient()) {
            charge = a.cout * v;
            if (chargeSlot == kCharge7) a.capGeq7 = a.capCeq7 = 0;
        } else {
            const Real q = circuit.init == Init::Predict ? pass.State1(chargeSlot) : a.cout * v;
            const Real current = ChargeCurrent(circuit, a.stateBase + chargeSlot, q);
            const Real geq = circuit.integrator.ag0 * a.cout;
            const Real ceq = current - circuit.integrator.ag0 * q;
            stamp.Load(circuit, {geq, ceq});
            if (chargeSlot == kCharge7) {
                a.capGeq7 = geq;
                a.capCeq7 = ceq;
            }
        }
    }
    return total;
}

void LoadOutputStage(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    pass.State0(kDrive6) = pass.x6;
    pass.State0(kDrive7) = pass.x7;
    if (a.Connected(6)) a.g6Total = LoadOutput(pass, 6, pass.x6, kClamp6, kCharge6, a.out6);
    if (a.Connected(7)) a.g7Total = LoadOutput(pass, 7, pass.x7, kClamp7, kCharge7, a.out7);
}

}  // namespace

LoadPass::LoadPass(Circuit& circuit, SpecialInstance& instance)
    : circuit(circuit),
      a(instance),
      v8(circuit.rhsOld[instance.Pin(8)]),
      thr(v8 + instance.ref),
      previousState((circuit.init == Init::Transient || circuit.init == Init::Predict
                         ? circuit.state1[instance.stateBase + kDecision]
                         : circuit.state0[instance.stateBase + kDecision]) > 0.5) {}

void LoadPass::Inject(int pin, Real current) const {
    circuit.rhs[a.Pin(pin)] += current;
    circuit.rhs[a.Pin(8)] -= current;
}

Real LoadPass::Evaluate(std::optional<BoundExpression>& expression, Real& kept) const {
    if (FirstIteration()) kept = expression->Evaluate(circuit);
    return kept;
}

int LoadPass::ApplyOutputDelay(int d) const {
    OutputEventRecord& w = a.working;
    const Real time = circuit.time;
    if (a.td == 0) {
        if (circuit.init == Init::Float && d != PreviousState()) Fail();
        return d;
    }
    // A DC solution knows no time for a delay to pass in: the output follows at once.
    if (OpPass() || circuit.IsDc()) {
        w.pendingTime = -1;
        w.eventTime = -1;
        w.input = w.pendingState = w.output = d;
        a.backup = a.history2 = a.history1 = a.accepted = w;
        return d;
    }
    if (d == w.input) return w.output;
    if (!a.changedThisPoint) {
        a.backup = w;
        if (w.pendingTime < 0) {
            w.input = w.pendingState = d;
            // The crossing is placed in the middle of the step.
            w.pendingTime = (a.accepted.time + time) / 2;
            if (a.td + w.pendingTime - time <= 0) {
                w.pendingTime = -1;
                w.output = d;
                Fail();
            }
        } else {
            // The input has returned before the delay ran out: the pulse is swallowed.
            w.pendingTime = -1;
            w.input = d;
        }
        a.changedThisPoint = true;
        return w.output;
    }
    a.changedThisPoint = false;
    w = a.backup;
    w.input = d;
    return w.output;
}

void LoadPass::EndGate(int d) {
    State0(kDecision) = d;
    const int y = ApplyOutputDelay(d);
    x7 = y;
    x6 = 1 - y;
    bothClamps = false;
}

Table::Sample LookUpTable(const std::vector<Real>& pairs, Real x) {
    const std::size_t last = pairs.size() - 2;
    if (x <= pairs[0]) return {pairs[1], 0};
    if (x >= pairs[last]) return {pairs[last + 1], 0};
    for (std::size_t i = 0; i < last; i += 2) {
        const Real x0 = pairs[i], x1 = pairs[i + 2];
        if (x0 <= x && x <= x1) {
            const Real slope = (pairs[i + 3] - pairs[i + 1]) / (x1 - x0);
            return {pairs[i + 1] + (x - x0) * slope, slope};
        }
    }
    return {pairs[last + 1], 0};
}

void LoadSpecialInstance(Circuit& circuit, SpecialInstance& a) {
    LoadPass pass(circuit, a);
    if (pass.OpPass() && StartsAtInitialCondition(a.kind)) {
        HoldAtInitialCondition(pass);
    } else {
        const bool startsAtIc = a.ic.given || !IsAnyOf(a.kind, {kAnd, kOr, kSchmitt});
        if (startsAtIc && IsAnyOf(circuit.init, {Init::Junction, Init::Fix, Init::Transient})) {
            StartEventRecords(pass);
        }
        if (circuit.IsTransient() && circuit.init == Init::Predict) StartTimePoint(pass);
        LoadKind(pass);
    }
    LoadOutputStage(pass);
}

}  // namespace vorna::VORNA_SOLVER::special
