/*
 * Picks the voltages at which a BSIM4 transistor is evaluated in a load and writes them to its
 * states. Chosen either returns stored, starting or zero values as they are, or takes a proposal,
 * extrapolated from two earlier time points or read from the last solution, and passes it through
 * Limited. Limited measures the step against state0, which Store then overwrites with the result,
 * so choosing must come before storing. What is stored in one load is thus the reference for the
 * next.
 */
#include "engine/devices/bsim4/voltages.h"

#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Fet = Bsim4Instance;

/// The thermal voltage and critical voltage at which junction steps are limited.
constexpr Real kLimitingVt = 0.025864952917090102;
// Both are constants, so the limiting of junctions follows neither the circuit's temperature nor
// the model.
constexpr Real kCriticalVoltage = 0.7302905134082804;

/// Where the voltages of the last load are kept among an instance's states.
enum StateIndex { kVbd, kVbs, kVgs, kVds, kVdbs, kVdbd, kVsbs, kVges, kVgms, kVses, kVdes };
// Lies apart from the run of StateIndex, which ends at 10; the slots between are not touched here.
constexpr int kQnqs = 27;

// The counterpart of Store. It passes over kVbd and kVdbd, which are only differences of values
// read here.
[[gnu::always_inline]] inline Bsim4Voltages InState(std::span<const Real> state, int base) {
    return {.vds = state[base + kVds],
            .vgs = state[base + kVgs],
            .vbs = state[base + kVbs],
            .vges = state[base + kVges],
            .vgms = state[base + kVgms],
            .vdbs = state[base + kVdbs],
            .vsbs = state[base + kVsbs],
            .vses = state[base + kVses],
            .vdes = state[base + kVdes],
            .qnqs = state[base + kQnqs]};
}

/// Where an operating point starts: at the initial conditions, or just above threshold.
Bsim4Voltages StartingVoltages(const Circuit& circuit, const Fet& fet) {
    // Voltages are kept with the sign of an n-channel device: at polarity -1 an icVds of -1 V
    // gives vds = 1 V.
    const Real polarity = fet.model->Polarity();
    Bsim4Voltages v;
    v.vds = polarity * fet.icVds;
    v.vgs = v.vges = v.vgms = polarity * fet.icVgs;
    v.vbs = v.vdbs = v.vsbs = polarity * fet.icVbs;
    if (v.vds != 0) {
        // The outer nodes start 10 mV beyond the inner ones, in the direction of vds: for vds = 1,
        // vdes is 1.01 and vses -0.01.
        v.vdes = v.vds + (v.vds > 0 ? 0.01 : -0.01);
        v.vses = v.vds > 0 ? -0.01 : 0.01;
    }
    // Three zeros count as no condition given, except here, where they are kept as the state to
    // start from.
    const bool keepsInitialConditions = circuit.uic && circuit.mode == Mode::TransientOp;
    if (v.vds == 0 && v.vgs == 0 && v.vbs == 0 && !keepsInitialConditions) {
        v = {.vds = 0.1, .vgs = polarity * fet.local.vth0 + 0.1, .vses = -0.01, .vdes = 0.11};
        v.vges = v.vgms = v.vgs;
    }
    return v;
}

Bsim4Voltages Predicted(const Circuit& circuit, int base) {
    // A straight line through the last two points. With a ratio of 0.5 and values of 0.8 and then
    // 1.0, the prediction is 1.5 * 1.0 - 0.5 * 0.8 = 1.1.
    const Real ratio = circuit.delta / circuit.deltaOld[1];
    const auto predict = [&](int index) {
        return (1 + ratio) * circuit.state1[base + index] - ratio * circuit.state2[base + index];
    };
    return {.vds = predict(kVds),
            .vgs = predict(kVgs),
            .vbs = predict(kVbs),
            .vges = predict(kVges),
            .vgms = predict(kVgms),
            .vdbs = predict(kVdbs),
            .vsbs = predict(kVsbs),
            .vses = predict(kVses),
            .vdes = predict(kVdes),
            .qnqs = predict(kQnqs)};
}

/// Limits the step from `old` to `v` as the published model does.
Bsim4Voltages Limited(Bsim4Voltages v, const Bsim4Voltages& old, const Fet& fet, bool& limited) {
    const Real von = fet.von;
    const bool rgate = fet.rgatemod != 0;
    const bool rds = fet.model->rdsmod != 0;
    // The proposed gate and body voltages refer to the source; moving them to the drain takes the
    // proposed vds, which is overwritten below.
    const Real vdsBefore = v.vds;
    if (old.vds >= 0) {
        // Holding the proposed vgd lets a cut in vgs carry over to vds: from vgs = 3 and vds = 2,
        // a vgs limited to 2 leaves 1 for LimitVds.
        const Real vgd = v.vgs - v.vds;
        v.vgs = LimitFetGate(v.vgs, old.vgs, von, limited);
        v.vds = LimitVds(v.vgs - vgd, old.vds, limited);
        if (rgate) v.vges = LimitFetGate(v.vges, old.vges, von, limited);
        if (fet.rgatemod == 3) v.vgms = LimitFetGate(v.vgms, old.vgms, von, limited);
        if (rds) {
            v.vdes = LimitVds(v.vdes, old.vdes, limited);
            v.vses = -LimitVds(-v.vses, -old.vses, limited);
        }
    } else {
        // With the old vds negative the drain acts as the source, so the gate is limited against
        // it and then referred back by the limited vds.
        const Real vgd = LimitFetGate(v.vgs - v.vds, old.vgs - old.vds, von, limited);
        v.vds = -LimitVds(-(v.vgs - vgd), -old.vds, limited);
        v.vgs = vgd + v.vds;
        if (rgate) {
            v.vges = LimitFetGate(v.vges - vdsBefore, old.vges - old.vds, von, limited) + v.vds;
        }
        if (fet.rgatemod == 3) {
            v.vgms = LimitFetGate(v.vgms - vdsBefore, old.vgms - old.vds, von, limited) + v.vds;
        }
        if (rds) {
            v.vdes = -LimitVds(-v.vdes, -old.vdes, limited);
            v.vses = LimitVds(v.vses, old.vses, limited);
        }
    }
    const bool body = fet.rbodymod != 0;
    // Goes by the limited vds, not the old one, so a step that changes its sign may take the
    // forward branch above and the reverse one here.
    if (v.vds >= 0) {
        v.vbs = LimitJunction(v.vbs, old.vbs, kLimitingVt, kCriticalVoltage, limited);
        if (body) {
            v.vdbs = LimitJunction(v.vdbs, old.vdbs, kLimitingVt, kCriticalVoltage, limited);
            v.vsbs = LimitJunction(v.vsbs, old.vsbs, kLimitingVt, kCriticalVoltage, limited);
        }
    } else {
        const Real vbd = LimitJunction(v.vbs - vdsBefore, old.vbs - old.vds, kLimitingVt,
                                       kCriticalVoltage, limited);
        v.vbs = vbd + v.vds;
        if (body) {
            v.vdbs = LimitJunction(v.vdbs - vdsBefore, old.vdbs - old.vds, kLimitingVt,
                                   kCriticalVoltage, limited) +
                     v.vds;
            v.vsbs = LimitJunction(v.vsbs - v.vds, old.vsbs - old.vds, kLimitingVt,
                                   kCriticalVoltage, limited) +
                     v.vds;
        }
    }
    // qnqs, and the voltages of networks that are switched off, leave as they were proposed.
    return v;
}

/// Inline where the voltages are chosen, so that they go from registers to the states.
[[gnu::always_inline]] inline void Store(Circuit& circuit, int base, const Bsim4Voltages& v) {
    std::span<Real> s = circuit.state0;
    s[base + kVds] = v.vds;
    s[base + kVgs] = v.vgs;
    s[base + kVbs] = v.vbs;
    s[base + kVbd] = v.vbs - v.vds;
    s[base + kVges] = v.vges;
    s[base + kVgms] = v.vgms;
    s[base + kVdbs] = v.vdbs;
    s[base + kVdbd] = v.vdbs - v.vds;
    s[base + kVsbs] = v.vsbs;
    s[base + kVses] = v.vses;
    s[base + kVdes] = v.vdes;
    s[base + kQnqs] = v.qnqs;
}

/// The voltages of this load.
[[gnu::always_inline]] inline Bsim4Voltages Chosen(Circuit& circuit, const Fet& fet) {
    const int base = fet.stateBase;
    switch (circuit.init) {
        case Init::SmallSignal: return InState(circuit.state0, base);
        case Init::Transient: return InState(circuit.state1, base);
        case Init::Junction: return fet.off ? Bsim4Voltages{} : StartingVoltages(circuit, fet);
        case Init::Fix:
            // Devices marked off are held at zero in this phase, while the others iterate on.
            if (fet.off) return {};
            break;
        case Init::Predict:
        case Init::Float: break;
    }
    const Bsim4Voltages proposed =
        circuit.init == Init::Predict ? Predicted(circuit, base) : fet.VoltagesIn(circuit.rhsOld);
    bool limited = false;
    const Bsim4Voltages v = Limited(proposed, InState(circuit.state0, base), fet, limited);
    // After limiting, the device is loaded at voltages other than the solution's, so the iteration
    // may not end here.
    if (limited) circuit.NotConverged(fet);
    return v;
}

}  // namespace

void StoreVoltages(Circuit& circuit, int base, const Bsim4Voltages& v) {
    Store(circuit, base, v);
}

void ChooseVoltages(Circuit& circuit, Bsim4Instance& fet) {
    const Bsim4Voltages v = Chosen(circuit, fet);
    fet.voltages = v;
    Store(circuit, fet.stateBase, v);
}

}  // namespace vorna::VORNA_SOLVER::bsim
