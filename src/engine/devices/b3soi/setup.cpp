/*
 * Gives an instance its final modes and decides which circuit nodes it uses, making inner nodes
 * where a resistance, a body or a temperature needs one. The outer terminals are copied first,
 * since the inner nodes fall back on them. The film mode is settled before the body is arranged,
 * because mode 2 has no body node, and the instance's thermal defaults are set before the test for
 * self-heating.
 */
#include "engine/devices/b3soi/instance.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

// The number of state slots each instance reserves. Offsets added to stateSlot, such as kVds, must
// stay below it.
constexpr int kStateCount = 31;

// One test serves both soimod and rgatemod, which each run from 0 to 3.
bool IsMode(int mode) {
    return mode >= 0 && mode <= 3;
}

/// The body voltage at which the film would be depleted through, for the automatic mode.
Real FullDepletionEstimate(const B3soiModel& m, const B3soiInstance& fet) {
    constexpr Real kChargePerCubicCentimetre = 1.60219e-13;
    const Real csi = 1.03594e-10 / m.tsi;
    // The depletion charge of the film over twice its capacitance is taken from 0.8 V. With nch
    // 1.7e17, tsi 1e-7, nlx 1.74e-7, l 1e-6 and vbsa 0 the drop is 1.543 V and the estimate -0.743
    // V. The drawn length is used here, not the effective one.
    return 0.8 - kChargePerCubicCentimetre * m.nch * m.tsi * (1 + m.nlx / fet.l) * 0.5 / csi +
           m.vbsa;
}

void SettleSoiMode(B3soiInstance& fet, const B3soiModel& m, RunLog& log) {
    // An instance that gives no mode takes the model's silently; one that gives a mode outside 0
    // to 3 takes it with a warning.
    if (!fet.soimod.given) {
        fet.soimod.value = m.soimod;
    } else if (!IsMode(fet.soimod)) {
        fet.soimod.value = m.soimod;
        log.LogPrintf("Warning: soiMod has been set to its global value %d.\n", m.soimod);
    }
    // Mode 3 asks for an automatic choice, and the lines below replace it by 0, 1 or 2, so
    // ArrangeBody does not meet it.
    if (fet.soimod != 3) return;
    const Real depletion = FullDepletionEstimate(m, fet);
    // With the default limits of 0 and 0.5 V, an estimate of 0.6 gives mode 2, 0.2 gives mode 1
    // and -0.743 gives mode 0. An estimate equal to either limit gives mode 1.
    if (depletion > m.vbs0fd) {
        fet.soimod.value = 2;
    } else {
        fet.soimod.value = depletion < m.vbs0pd ? 0 : 1;
    }
}

/// Which of the netlist's nodes are body contact, body and temperature, and which are made here.
void ArrangeBody(Circuit& circuit, B3soiInstance& fet, B3soiModel& m) {
    B3soiNodes& n = fet.nodes;
    // The terminal names are indices from zero, so `count > kSeventh` means that a seventh node is
    // present and `count == kSixth` means exactly five nodes.
    const int count = fet.terminalCount;
    const bool resistive = m.rbody != 0 || m.rbsh != 0;
    const auto makeBody = [&] { return circuit.MakeVoltageNode(fet.name, "Body"); };
    // A body of its own that is tied to the contact must have a resistance to it.
    const auto requireResistance = [&] {
        if (resistive) return;
        circuit.log.LogPrintf("Warning: model parameter rbody=0!\n");
        // This write is why the model is taken by non-const reference. It lands on the shared
        // card, so later instances of the same model see a resistive body.
        m.rbody = 1;
    };
    n.temperature = count > kSeventh ? fet.node[kSeventh] : kGround;
    bool temperatureGiven = count > kSeventh;
    fet.floatingBody = false;
    fet.bodyTie = BodyTie::None;
    if (fet.soimod == 2) {
        // The fully depleted mode has no body of its own: contact and body are ground, and any
        // such nodes in the netlist are not used for them.
        n.bodyContact = n.body = kGround;
    } else if (count <= kFifth) {
        n.bodyContact = kGround;
        n.body = makeBody();
        // Up to four terminals leave the body with no contact, so it gets a made node and floats.
        fet.floatingBody = true;
    } else if (!fet.tnodeout.given) {
        n.bodyContact = fet.node[kFifth];
        if (count > kSixth) {
            n.body = fet.node[kSixth];
            requireResistance();
            fet.bodyTie = BodyTie::Resistor;
        } else if (resistive) {
            n.body = makeBody();
            fet.bodyTie = BodyTie::Resistor;
        } else {
            // Without a resistance the body is the contact node itself, which saves an unknown in
            // the matrix.
            n.body = n.bodyContact;
            fet.bodyTie = BodyTie::Contact;
        }
    } else if (count == kSixth) {
        n.bodyContact = kGround;
        n.body = makeBody();
        // With tnodeout and five nodes, the fifth is the temperature and the body floats. With
        // six, the fifth is the contact and the sixth the temperature.
        n.temperature = fet.node[kFifth];
        temperatureGiven = true;
        fet.floatingBody = true;
    } else {
        n.bodyContact = fet.node[kFifth];
        if (count == kSeventh) {
            n.temperature = fet.node[kSixth];
            temperatureGiven = true;
            if (resistive) {
                n.body = makeBody();
                fet.bodyTie = BodyTie::Resistor;
            } else {
                n.body = n.bodyContact;
                fet.bodyTie = BodyTie::Contact;
            }
        } else {
            n.body = fet.node[kSixth];
            requireResistance();
            fet.bodyTie = BodyTie::Resistor;
        }
    }
    // Without self-heating the temperature node is ground even if the netlist named one. Otherwise
    // a node is made when the netlist supplied none.
    if (!fet.IsSelfHeating()) {
        n.temperature = kGround;
    } else if (!temperatureGiven) {
        n.temperature = circuit.MakeVoltageNode(fet.name, "Temp");
    }
}

void SettleGateResistance(Circuit& circuit, B3soiInstance& fet, const B3soiModel& m) {
    RunLog& log = circuit.log;
    if (!fet.rgatemod.given) {
        fet.rgatemod.value = m.rgatemod;
    } else if (!IsMode(fet.rgatemod)) {
        fet.rgatemod.value = m.rgatemod;
        log.LogPrintf("Warning: rgateMod has been set to its global value %d.\n", m.rgatemod);
    }
    B3soiNodes& n = fet.nodes;
    // All three gate nodes start as one, so mode 0 adds no unknown. Modes 1 and 2 split off the
    // inner gate, and mode 3 puts a middle node between the two.
    n.gatePrime = n.midGate = n.gate;
    if (fet.rgatemod > 0) {
        n.gatePrime = circuit.MakeVoltageNode(fet.name, "gate");
        // The checks in this function warn and leave the mode as chosen; ValuesOf supplies a
        // conductance if the resistance turns out not to be positive.
        if (fet.rgatemod == 1 && m.rshg <= 0) {
            log.LogPrintf("Warning: rshg should be positive for rgateMod = 1.\n");
        } else if (fet.rgatemod == 2 && m.rshg <= 0) {
            log.LogPrintf("Warning: rshg <= 0.0 for rgateMod = 2!!!\n");
        } else if (fet.rgatemod == 2 && m.xrcrg1 <= 0) {
            log.LogPrintf("Warning: xrcrg1 <= 0.0 for rgateMod = 2!!!\n");
        }
    }
    if (fet.rgatemod == 3) {
        n.midGate = circuit.MakeVoltageNode(fet.name, "midgate");
        if (m.rshg <= 0) {
            log.LogPrintf("Warning: rshg should be positive for rgateMod = 3.\n");
        } else if (m.xrcrg1 <= 0) {
            log.LogPrintf("Warning: xrcrg1 should be positive for rgateMod = 3. \n");
        }
    }
}

}  // namespace

void SetupB3soiInstance(Circuit& circuit, B3soiInstance& fet, B3soiModel& m) {
    B3soiNodes& n = fet.nodes;
    n.drain = fet.node[kDrain];
    n.gate = fet.node[kGate];
    n.source = fet.node[kSource];
    n.substrate = fet.node[kSubstrate];
    // The channel joins drain and source; the other terminals each end on the device.
    circuit.topology.RecordConnection(n.source, n.drain);
    // Starting at the gate leaves out the drain, and the test leaves out the source, since that
    // pair is recorded above.
    for (int terminal = kGate; terminal < fet.terminalCount; ++terminal) {
        if (terminal != kSource) circuit.topology.RecordSingleConnection(fet.node[terminal]);
    }
    fet.stateSlot = fet.stateBase = circuit.ReserveStates(kStateCount, fet);
    // Must come before ArrangeBody, whose self-heating test depends on the instance's thermal
    // resistance.
    fet.rth0.SetDefault(m.rth0);
    fet.cth0.SetDefault(m.cth0);

    // An inner node needs both a sheet resistance and a positive number of squares. If either is
    // missing, the inner node is the outer one, in step with the zero conductance that ValuesOf
    // gives.
    n.drainPrime = m.rsh > 0 && fet.nrd > 0 ? circuit.MakeVoltageNode(fet.name, "drain") : n.drain;
    n.sourcePrime =
        m.rsh > 0 && fet.nrs > 0 ? circuit.MakeVoltageNode(fet.name, "source") : n.source;
    SettleSoiMode(fet, m, circuit.log);
    ArrangeBody(circuit, fet, m);
    SettleGateResistance(circuit, fet, m);
    if (fet.debug != 0) {
        for (int i = 0; i < kDebugNodeCount; ++i) {
            n.debug[i] = circuit.MakeVoltageNode(fet.name, kDebugNodeNames[i]);
        }
    }
}

}  // namespace vorna::VORNA_SOLVER::b3soi
