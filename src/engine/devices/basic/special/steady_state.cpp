/*
 * Turns special-function instances into conditions for the steady-state detector. An instance with
 * an eaclk is registered with callbacks for its output current and its clock's state and with a
 * current that sets the scale; one marked burst is registered with a callback for its burst state.
 * The callbacks read the circuit's state vector when called, so they report the solution present
 * at that moment.
 */
#include "engine/devices/basic/special/steady_state.h"

#include "base/text.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

/// The clock's name in the hierarchy of the amplifier.
std::string ClockName(const SpecialInstance& a) {
    // The prefix up to the last colon is kept: for x1:a2 with eaclk OSC the clock is x1:osc.
    const size_t colon = a.name.rfind(':');
    const std::string prefix = colon == std::string::npos ? "" : a.name.substr(0, colon + 1);
    return prefix + ToLower(a.eaclk);
}

/// The current at which the amplifier's output is taken to be far from regulation.
Real FullScaleCurrent(const SpecialInstance& a) {
    // An explicit ierr wins over the estimates below, and is the only choice for a kind other than
    // kOta.
    if (a.ierr.given) return std::abs(a.ierr);
    if (a.kind != Kind::kOta) FatalError("Model error, impossible error amp.");
    if (a.linear) return std::abs(a.g * a.ref);
    const std::vector<Real>& table = a.table;
    if (a.table.given && table.size() >= 2) {
        // The table is flat x, y pairs, so index 1 is the first y. Ends of -10 uA and 20 uA give
        // 15 uA.
        return (std::abs(table.back()) + std::abs(table[1])) / 2;
    }
    return std::abs(a.idiff);
}

}  // namespace

Real SpecialDeviceErrorCurrent(const Circuit& circuit, SpecialInstance& a) {
    if (!a.Connected(7)) return 0;
    if (!a.powered) return a.ilow;
    const Real x = circuit.state0[a.stateBase + kDrive7];
    const Real v = circuit.Voltage(a.Pin(7), a.Pin(8));
    // x blends the two output states: 0 leaves glow and ilow, 1 adds gdiff and idiff. The first
    // two terms are the capacitor's current in its linearised form.
    Real current = a.capGeq7 * v + a.capCeq7 + (x * a.gdiff + a.gmuxStamped + a.glow) * v -
                   (x * a.idiff + a.ilow) - a.ioffset;
    if (a.bound.ibuck) current += a.bound.ibuck->Evaluate(circuit);
    return current;
}

bool ReadClockState(const Circuit& circuit, const SpecialInstance& a) {
    return circuit.state0[a.stateBase + kDecision] > 0.5;
}

bool ReadBurstState(const Circuit& circuit, const SpecialInstance& a) {
    // These kinds keep the state of their enable comparator apart from their output.
    if (IsAnyOf(a.kind, {Kind::kOnOffController, Kind::kOscillator})) {
        return circuit.state0[a.stateBase + kEnableState] >= 0.5;
    }
    return ReadClockState(circuit, a);
}

void CollectSpecialConditions(std::span<SpecialInstance> instances,
                              SteadyStateConditions& conditions) {
    for (SpecialInstance& a : instances) {
        if (a.eaclk.empty()) continue;
        const std::string clockName = ClockName(a);
        const auto clock = std::ranges::find(instances, clockName, &SpecialInstance::name);
        if (clock == instances.end()) {
            FatalError("%s: The clock \"%s\" named by eaclk is no special-function device.",
                       DisplayInstanceName(a.name), DisplayInstanceName(clockName));
        }
        // The callbacks hold references to the instances, so the span's storage must stay in place
        // as long as the conditions are used.
        conditions.RegisterErrorAmpCondition(
            {.name = a.name,
             .errorCurrent = [&a](const Circuit& c) { return SpecialDeviceErrorCurrent(c, a); },
             .clockState = [&clock = *clock](const Circuit& c) { return ReadClockState(c, clock); },
             .fullScale = FullScaleCurrent(a)});
    }
    for (SpecialInstance& a : instances) {
        if (a.burst.empty()) continue;
        conditions.RegisterBurstController({.name = a.name, .burstState = [&a](const Circuit& c) {
                                                return ReadBurstState(c, a);
                                            }});
    }
}

}  // namespace vorna::VORNA_SOLVER::special
