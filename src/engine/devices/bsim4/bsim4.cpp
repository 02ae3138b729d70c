#include "engine/devices/bsim4/bsim4.h"

#include <unordered_map>

#include "engine/core/device/device.h"
#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/bsim4/charges.h"
#include "engine/devices/bsim4/check.h"
#include "engine/devices/bsim4/instance.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace bsim;
using Fet = Bsim4Instance;

constexpr Param<Fet> kInstanceParams[] = {
    {"l", &Fet::l, 5e-6},
    {"w", &Fet::w, 5e-6},
    {"nf", &Fet::nf},
    {"sa", &Fet::sa},
    {"sb", &Fet::sb},
    {"sd", &Fet::sd},
    {"min", &Fet::min},
    {"ad", &Fet::ad},
    {"as", &Fet::as},
    {"pd", &Fet::pd},
    {"ps", &Fet::ps},
    {"nrd", &Fet::nrd},
    {"nrs", &Fet::nrs},
    {"off", &Fet::off},
    {"rbdb", &Fet::rbdb},
    {"rbsb", &Fet::rbsb},
    {"rbpb", &Fet::rbpb},
    {"rbps", &Fet::rbps},
    {"rbpd", &Fet::rbpd},
    {"trnqsmod", &Fet::trnqsmod},
    {"acnqsmod", &Fet::acnqsmod},
    {"rbodymod", &Fet::rbodymod},
    {"rgatemod", &Fet::rgatemod},
    {"geomod", &Fet::geomod},
    {"rgeomod", &Fet::rgeomod},
    {"ic", +[](Fet& fet, ParamValue& value) { fet.ReadInitialConditions(value, 3); }},
    {"m", &Fet::m},
};

constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain},
                             {.label = "Ig", .into = mos::kGate},
                             {.label = "Ib", .into = mos::kBulk},
                             {.label = "Is", .into = mos::kSource}};

/// The thermal voltage and critical voltage at which junction steps are limited.
constexpr Real kLimitingVt = 0.025864952917090102;
constexpr Real kCriticalVoltage = 0.7302905134082804;

/// The intrinsic nodes, in the order of the rows and columns of `Bsim4Instance::block`.
constexpr Bsim4Node kBlockNodes[] = {kDrainPrime, kGatePrime, kSourcePrime, kBodyPrime};

/// Number of state entries of an instance.
constexpr int kStateCount = 29;
enum StateIndex { kVbd, kVbs, kVgs, kVds, kVdbs, kVdbd, kVsbs, kVges, kVgms, kVses, kVdes };
constexpr int kQnqs = 27;

// Instance selectors: a given value outside its range gives way to the model's.
void SettleSelector(Given<int>& selector, const Given<int>& global, int highest,
                    const char* warning, RunLog& log) {
    if (!selector.given) {
        selector.value = global;
    } else if (highest >= 0 && (selector < 0 || selector > highest)) {
        selector.value = global;
        log.LogPrintf(warning, *global);
    }
}

void CompleteInstance(Fet& fet, RunLog& log) {
    const Bsim4Model& model = *fet.model;
    if (!(fet.m > 0)) fet.m.value = 1;
    fet.nf.SetDefault(1);
    if (!std::isfinite(fet.nf) || fet.nf > 1e6) {
        FatalError("Mosfet %s: the number of fingers nf = %g is too large.",
                   DisplayInstanceName(fet.name), *fet.nf);
    }
    fet.rbdb.SetDefault(model.rbdb);
    fet.rbsb.SetDefault(model.rbsb);
    fet.rbpb.SetDefault(model.rbpb);
    fet.rbps.SetDefault(model.rbps);
    fet.rbpd.SetDefault(model.rbpd);
    SettleSelector(fet.rbodymod, model.rbodymod, 1,
                   "Warning: rbodyMod has been set to its global value %d.\n", log);
    SettleSelector(fet.rgatemod, model.rgatemod, 3,
                   "Warning: rgateMod has been set to its global value %d.\n", log);
    SettleSelector(fet.geomod, model.geomod, -1, "", log);
    SettleSelector(fet.trnqsmod, model.trnqsmod, 1,
                   "Warning: trnqsMod has been set to its global value %d.\n", log);
    SettleSelector(fet.acnqsmod, model.acnqsmod, 1,
                   "Warning: acnqsMod has been set to its global value %d.\n", log);
}

/// Whether the series resistance of one side needs a node of its own.
bool HasSeriesNode(const Circuit& circuit, const Fet& fet, const Given<Real>& squares, Side side) {
    const Bsim4Model& model = *fet.model;
    if (model.rdsmod != 0) return true;
    if (model.tnoimod != 0 && circuit.analysis == AnalysisKind::Noise) return true;
    if (model.rsh > 0) {
        if (squares.given) {
            if (squares > 0) return true;
        } else if (fet.rgeomod != 0) {
            const FingerLayout layout{.nf = fet.nf,
                                      .geomod = fet.geomod,
                                      .min = fet.min,
                                      .width = fet.w,
                                      .dmcg = model.dmcg - model.dmcgt,
                                      .dmci = model.dmci,
                                      .dmdg = model.dmdg - model.dmcgt};
            if (DiffusionResistance(layout, fet.rgeomod, model.rsh, side, circuit.log) > 0) {
                return true;
            }
        }
    }
    // A small-signal run reads the drain current from the drain's resistance.
    return side == Side::kDrain && circuit.IsSmallSignalAnalysis();
}

void MakeNodes(Circuit& circuit, Fet& fet) {
    std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    for (int terminal = kDrain; terminal <= kBulk; ++terminal) n[terminal] = fet.node[terminal];
    const auto make = [&](Bsim4Node inner, bool needed, Bsim4Node otherwise, const char* suffix) {
        n[inner] = needed ? circuit.MakeVoltageNode(fet.name, suffix) : n[otherwise];
    };
    make(kDrainPrime, HasSeriesNode(circuit, fet, fet.nrd, Side::kDrain), kDrain, "drain");
    make(kSourcePrime, HasSeriesNode(circuit, fet, fet.nrs, Side::kSource), kSource, "source");
    make(kGatePrime, fet.rgatemod > 0, kGate, "gate");
    make(kMidgate, fet.rgatemod == 3, kGate, "midgate");
    const bool body = fet.rbodymod != 0;
    make(kDrainBody, body, kBulk, "dbody");
    make(kBodyPrime, body, kBulk, "body");
    make(kSourceBody, body, kBulk, "sbody");
    n[kChargeNode] = fet.trnqsmod != 0 ? circuit.MakeVoltageNode(fet.name, "charge") : kGround;
    n[kGroundNode] = kGround;
}

/// The fourth control voltage of a flow: over source', or the charge node's own.
NodePair ControlOf(const Fet& fet, Bsim4Node extra) {
    if (extra == kChargeNode) return {fet.nodes[kChargeNode], kGround};
    return {fet.nodes[extra], fet.nodes[kSourcePrime]};
}

void MakeStamps(Circuit& circuit, Fet& fet) {
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const Node sourcePrime = n[kSourcePrime];
    const auto branch = [&](Bsim4BranchKind kind, Bsim4Node from, Bsim4Node to,
                            Bsim4Node extra = kSourcePrime) {
        Bsim4Branch& b = fet.branches[kind];
        b.from = from;
        b.to = to;
        b.extra = extra;
        b.stamp = {circuit,
                   {n[from], n[to]},
                   {NodePair{n[kGatePrime], sourcePrime}, NodePair{n[kDrainPrime], sourcePrime},
                    NodePair{n[kBodyPrime], sourcePrime}, ControlOf(fet, extra)}};
        fet.present[kind] = true;
    };
    const Bsim4Model& model = *fet.model;
    branch(kChannel, kDrainPrime, kSourcePrime);
    branch(kDrainToBulk, kDrainPrime, kBodyPrime);
    branch(kSourceToBulk, kSourcePrime, kBodyPrime);
    if (model.igcmod != 0) {
        branch(kGateToSource, kGatePrime, kSourcePrime);
        branch(kGateToDrain, kGatePrime, kDrainPrime);
    }
    if (model.igbmod != 0) branch(kGateToBulk, kGatePrime, kBodyPrime);
    if (fet.rbodymod != 0) {
        branch(kSourceJunction, kSourceBody, kSourcePrime, kSourceBody);
        branch(kDrainJunction, kDrainBody, kDrainPrime, kDrainBody);
    } else {
        branch(kSourceJunction, kBodyPrime, kSourcePrime);
        branch(kDrainJunction, kBodyPrime, kDrainPrime);
    }
    if (fet.rgatemod == 2) branch(kGateResistance, kGate, kGatePrime, kGate);
    if (fet.rgatemod == 3) branch(kGateResistance, kMidgate, kGatePrime, kMidgate);
    if (model.rdsmod != 0) {
        if (n[kSource] != sourcePrime) branch(kSourceResistance, kSource, kSourcePrime, kSource);
        if (n[kDrain] != n[kDrainPrime]) branch(kDrainResistance, kDrain, kDrainPrime, kDrain);
    }
    if (fet.trnqsmod != 0) {
        branch(kRelaxationToDrain, kDrainPrime, kGatePrime, kChargeNode);
        branch(kRelaxationToSource, kSourcePrime, kGatePrime, kChargeNode);
        branch(kChargeNodeDecay, kChargeNode, kGroundNode, kChargeNode);
        fet.chargeDiagonal = circuit.GetMatrixElement(n[kChargeNode], n[kChargeNode]);
    }
}

/// The resistors that do not depend on the bias; their values follow from the temperature.
void MakeResistors(Circuit& circuit, Fet& fet) {
    fet.resistors.clear();
    const auto resistor = [&](Bsim4Node a, Bsim4Node b, Real Bsim4Local::*value) {
        if (fet.nodes[a] == fet.nodes[b]) return;
        fet.resistors.push_back(
            {a, b, value, ConductanceStamp(circuit, fet.nodes[a], fet.nodes[b])});
    };
    if (fet.model->rdsmod == 0) {
        resistor(kDrain, kDrainPrime, &Bsim4Local::drainConductance);
        resistor(kSource, kSourcePrime, &Bsim4Local::sourceConductance);
    }
    if (fet.rgatemod == 1) resistor(kGate, kGatePrime, &Bsim4Local::gGateElectrode);
    if (fet.rgatemod == 3) resistor(kGate, kMidgate, &Bsim4Local::gGateElectrode);
    if (fet.rbodymod != 0) {
        resistor(kBodyPrime, kDrainBody, &Bsim4Local::gRbpd);
        resistor(kBodyPrime, kSourceBody, &Bsim4Local::gRbps);
        resistor(kBodyPrime, kBulk, &Bsim4Local::gRbpb);
        resistor(kDrainBody, kBulk, &Bsim4Local::gRbdb);
        resistor(kSourceBody, kBulk, &Bsim4Local::gRbsb);
    }
}

void MakeChargeStamps(Circuit& circuit, Fet& fet);

void SetupInstance(Circuit& circuit, Fet& fet) {
    CompleteInstance(fet, circuit.log);
    circuit.topology.RecordConnection(fet.node[kSource], fet.node[kDrain]);
    circuit.topology.RecordSingleConnection(fet.node[kGate]);
    circuit.topology.RecordSingleConnection(fet.node[kBulk]);
    fet.stateBase = circuit.ReserveStates(kStateCount);
    MakeNodes(circuit, fet);
    MakeStamps(circuit, fet);
    MakeChargeStamps(circuit, fet);
    MakeResistors(circuit, fet);
    fet.compact =
        fet.rgatemod <= 1 && fet.rbodymod == 0 && fet.model->rdsmod == 0 && fet.trnqsmod == 0;
    if (fet.compact) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                fet.block[row][column] = circuit.GetMatrixElement(fet.nodes[kBlockNodes[row]],
                                                                  fet.nodes[kBlockNodes[column]]);
            }
        }
    }
}

Bsim4Voltages InState(std::span<const Real> state, int base) {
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

void Store(Circuit& circuit, int base, const Bsim4Voltages& v) {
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

/// Where an operating point starts: at the initial conditions, or just above threshold.
Bsim4Voltages StartingVoltages(const Circuit& circuit, const Fet& fet) {
    const Real polarity = fet.model->Polarity();
    Bsim4Voltages v;
    v.vds = polarity * fet.icVds;
    v.vgs = v.vges = v.vgms = polarity * fet.icVgs;
    v.vbs = v.vdbs = v.vsbs = polarity * fet.icVbs;
    if (v.vds != 0) {
        v.vdes = v.vds + (v.vds > 0 ? 0.01 : -0.01);
        v.vses = v.vds > 0 ? -0.01 : 0.01;
    }
    const bool keepsInitialConditions = circuit.uic && circuit.mode == Mode::TransientOp;
    if (v.vds == 0 && v.vgs == 0 && v.vbs == 0 && !keepsInitialConditions) {
        v = {.vds = 0.1, .vgs = polarity * fet.local.vth0 + 0.1, .vses = -0.01, .vdes = 0.11};
        v.vges = v.vgms = v.vgs;
    }
    return v;
}

Bsim4Voltages Predicted(const Circuit& circuit, int base) {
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
    const Real vdsBefore = v.vds;
    if (old.vds >= 0) {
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
    return v;
}

Bsim4Voltages ChooseVoltages(Circuit& circuit, const Fet& fet) {
    const int base = fet.stateBase;
    switch (circuit.init) {
        case Init::SmallSignal: return InState(circuit.state0, base);
        case Init::Transient: return InState(circuit.state1, base);
        case Init::Junction: return fet.off ? Bsim4Voltages{} : StartingVoltages(circuit, fet);
        case Init::Fix:
            if (fet.off) return {};
            break;
        case Init::Predict:
        case Init::Float: break;
    }
    const Bsim4Voltages proposed =
        circuit.init == Init::Predict ? Predicted(circuit, base) : fet.VoltagesIn(circuit.rhsOld);
    bool limited = false;
    const Bsim4Voltages v = Limited(proposed, InState(circuit.state0, base), fet, limited);
    if (limited) circuit.NotConverged(fet);
    return v;
}

Bsim4Flow Promote(const BiasDual& x) {
    return {x.value, {x.partials[0], x.partials[1], x.partials[2], 0}};
}

/// The voltages of one branch as variables: vgs, vds, vbs and the branch's own fourth one.
struct FlowVariables {
    Bsim4Flow vgs, vds, vbs, extra;

    FlowVariables(const Bsim4Branch& branch, const Bsim4Voltages& v)
        : vgs(Bsim4Flow::Variable(v.vgs, 0)),
          vds(Bsim4Flow::Variable(v.vds, 1)),
          vbs(Bsim4Flow::Variable(v.vbs, 2)),
          extra(Bsim4Flow::Variable(branch.ExtraVoltage(v), 3)) {}
};

/// From bulk to diffusion through one junction, with gmin across it: the diode at `diode`, which
/// is the flow's voltage `diodeIndex`, and the tunnelling at the intrinsic `tunnelling`, which is
/// vbs, less vds on the drain's side.
Bsim4Flow JunctionFlow(const Bsim4Junction& junction, Real gmin, Real diode, size_t diodeIndex,
                       Real tunnelling, bool drainSide) {
    const Sloped v = Varying(diode);
    const Sloped current = junction.Diode(v) + gmin * v;
    const Sloped leak = junction.Tunnelling(Varying(tunnelling));
    Bsim4Flow flow(current.value + leak.value);
    flow.partials[diodeIndex] += current.partials[0];
    flow.partials[kByVbs] += leak.partials[0];
    if (drainSide) flow.partials[kByVds] -= current.partials[0] + leak.partials[0];
    return flow;
}

void LoadJunctions(const Circuit& circuit, Fet& fet, const Bsim4Voltages& v) {
    const Real gmin = circuit.options.gmin;
    const bool body = fet.rbodymod != 0;
    // With a body network the diodes lie between sbody or dbody and the diffusions.
    constexpr size_t kByNetwork = 3;
    const size_t index = body ? kByNetwork : size_t{kByVbs};
    fet.branches[kSourceJunction].current =
        JunctionFlow(fet.junctions.source, gmin, body ? v.vsbs : v.vbs, index, v.vbs, false);
    fet.branches[kDrainJunction].current = JunctionFlow(
        fet.junctions.drain, gmin, (body ? v.vdbs : v.vbs) - v.vds, index, v.vbs - v.vds, true);
}

Bsim4Device DeviceOf(const Fet& fet) {
    return {.model = *fet.model,
            .params = *fet.params,
            .local = fet.local,
            .thermal = *fet.thermal,
            .nf = fet.nf,
            .rgatemod = fet.rgatemod,
            .needsGateConductance = fet.rgatemod > 1 || fet.trnqsmod != 0 || fet.acnqsmod != 0};
}

void LoadChannel(Fet& fet, const Bsim4Device& device, const Bsim4Voltages& v) {
    EvaluateChannel(device,
                    {.vds = v.vds, .vgs = v.vgs, .vbs = v.vbs, .vses = v.vses, .vdes = v.vdes},
                    fet.body, fet.channel);
    const Bsim4Channel& c = fet.channel;
    fet.von = c.vth.value;
    const Real nf = fet.nf;
    std::array<Bsim4Branch, kBranchCount>& b = fet.branches;
    b[kChannel].current = nf * Promote(c.drainToSource);
    b[kDrainToBulk].current = nf * Promote(c.drainToBulk);
    b[kSourceToBulk].current = nf * Promote(c.sourceToBulk);
    b[kGateToSource].current = nf * Promote(c.gateToSource);
    b[kGateToDrain].current = nf * Promote(c.gateToDrain);
    b[kGateToBulk].current = nf * Promote(c.gateToBulk);
    if (fet.present[kGateResistance]) {
        const FlowVariables x(b[kGateResistance], v);
        b[kGateResistance].current = Promote(c.gateConductance) * (x.extra - x.vgs);
    }
    if (fet.present[kSourceResistance]) {
        const FlowVariables x(b[kSourceResistance], v);
        b[kSourceResistance].current = Promote(c.sourceConductance) * x.extra;
    }
    if (fet.present[kDrainResistance]) {
        const FlowVariables x(b[kDrainResistance], v);
        b[kDrainResistance].current = Promote(c.drainConductance) * (x.extra - x.vds);
    }
}

/// Where each kind of charge is kept in the state vectors.
constexpr int kChargeSlots[kChargeCount] = {11, 13, 15, 17, 19, 21, 23, 25};
constexpr int kSourceChargeSlot = 28;

void MakeChargeStamps(Circuit& circuit, Fet& fet) {
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const Node sourcePrime = n[kSourcePrime];
    const auto charge = [&](Bsim4ChargeKind kind, Bsim4Node node, Bsim4Node to, Bsim4Node extra) {
        Bsim4Charge& c = fet.charges[kind];
        c.node = node;
        c.to = to;
        c.extra = extra;
        c.slot = fet.stateBase + kChargeSlots[kind];
        c.stamp = {circuit,
                   {n[node], n[to]},
                   {NodePair{n[kGatePrime], sourcePrime}, NodePair{n[kDrainPrime], sourcePrime},
                    NodePair{n[kBodyPrime], sourcePrime}, ControlOf(fet, extra)}};
        fet.charged[kind] = true;
    };
    // With rgatemod 3 the midgate carries the overlaps, and the gate' the channel's charge.
    const bool midgate = fet.rgatemod == 3;
    const Bsim4Node overlap = midgate ? kMidgate : kSourcePrime;
    charge(kBulkCharge, kBodyPrime, kSourcePrime, overlap);
    charge(kGateCharge, kGatePrime, kSourcePrime, kSourcePrime);
    charge(kDrainCharge, kDrainPrime, kSourcePrime, overlap);
    if (midgate) charge(kMidgateCharge, kMidgate, kSourcePrime, kMidgate);
    if (fet.rbodymod != 0) {
        charge(kSourceJunctionCharge, kSourceBody, kSourcePrime, kSourceBody);
        charge(kDrainJunctionCharge, kDrainBody, kDrainPrime, kDrainBody);
    }
    if (fet.trnqsmod != 0) {
        charge(kChannelCharge, kChargeNode, kGroundNode, kSourcePrime);
        charge(kDeficitCharge, kChargeNode, kGroundNode, kChargeNode);
    }
}

/// By vgs, vds, vbs, vgms, vsbs and vdbs.
/// By vgs, vds, vbs and, where the gate or the body network has nodes of their own, by vgms, vsbs
/// and vdbs.
template <size_t N>
using ChargeDualOf = RealDual<N>;

template <size_t N>
ChargeDualOf<N> Widen(const BiasDual& x) {
    ChargeDualOf<N> wide(x.value);
    for (size_t i = 0; i < 3; ++i) wide.partials[i] = x.partials[i];
    return wide;
}

/// Keeps the slopes by vgs, vds, vbs and by the fourth voltage of a charge.
template <size_t N>
Bsim4Flow Narrow(const ChargeDualOf<N>& x, Bsim4Node extra) {
    const size_t index = extra == kMidgate      ? 3
                         : extra == kSourceBody ? 4
                         : extra == kDrainBody  ? 5
                                                : N;
    return {x.value,
            {x.partials[0], x.partials[1], x.partials[2], index < N ? x.partials[index] : 0}};
}

/// The drain's share of the channel's charge, in the channel's own orientation, where the
/// partition gives none.
Real PartitionDrainShare(Real xpart) {
    return xpart < 0.5 ? 0.4 : xpart > 0.5 ? 0 : 0.5;
}

/// Computes and integrates the charges; returns the share of the channel's charge that the end
/// acting as the drain holds.
template <size_t N>
BiasDual LoadChargesOf(Circuit& circuit, Fet& fet, const Bsim4Device& device) {
    using ChargeDual = ChargeDualOf<N>;
    const Bsim4Voltages& v = fet.voltages;
    const Bsim4Model& model = *fet.model;
    const Bsim4SizeParams& p = *fet.params;
    const auto variable = [](Real value, size_t index) {
        return index < N ? ChargeDual::Variable(value, index) : ChargeDual(value);
    };
    const ChargeDual vgs = variable(v.vgs, 0);
    const ChargeDual vds = variable(v.vds, 1);
    const ChargeDual vbs = variable(v.vbs, 2);
    const ChargeDual vgms = variable(v.vgms, 3);
    const ChargeDual vsbs = variable(v.vsbs, 4);
    const ChargeDual vdbs = variable(v.vdbs, 5);

    const BiasDual coreVds = BiasDual::Variable(v.vds, kByVds);
    const bool reversed = fet.channel.reversed;
    const IntrinsicCharges<BiasDual> intrinsic =
        Bsim4IntrinsicCharges(device, fet.channel, reversed ? -coreVds : coreVds);
    const ChargeDual qGate = Widen<N>(intrinsic.gate);
    const ChargeDual qBulk = Widen<N>(intrinsic.bulk);
    const ChargeDual qDrain =
        Widen<N>(reversed ? intrinsic.Channel() - intrinsic.drain : intrinsic.drain);

    const Real nf = fet.nf;
    const bool midgate = fet.rgatemod == 3;
    const ChargeDual vgsOverlap = midgate ? vgms : vgs;
    const auto overlap = [&](Real fixed, Real lightlyDoped, Real ckappa) {
        return Overlap{.fixed = nf * fixed,
                       .lightlyDoped = model.capmod == 0 ? 0 : nf * p.weffCV * lightlyDoped,
                       .ckappa = ckappa,
                       .smooth = true};
    };
    const ChargeDual qgdo = overlap(fet.local.cgdo, p.cgdl, p.ckappad).Charge(vgsOverlap - vds);
    const ChargeDual qgso = overlap(fet.local.cgso, p.cgsl, p.ckappas).Charge(vgsOverlap);
    const ChargeDual qgbo = p.cgboLength * (vgsOverlap - vbs);

    const bool body = fet.rbodymod != 0;
    // Each depletion charge follows one voltage: work it out by that alone.
    const auto depletion = [](const JunctionDepletion& layer, const ChargeDual& v) {
        const Sloped charge = layer.Charge(Varying(v.value));
        return v.Chain(charge.value, charge.partials[0]);
    };
    const ChargeDual qbs = depletion(fet.junctions.source.depletion, body ? vsbs : vbs);
    const ChargeDual qbd = depletion(fet.junctions.drain.depletion, (body ? vdbs : vbs) - vds);

    fet.intrinsicGate = Narrow(qGate, kSourcePrime);
    fet.intrinsicDrain = Narrow(qDrain, kSourcePrime);
    fet.intrinsicBulk = Narrow(qBulk, kSourcePrime);
    // A non-quasi-static channel brings its charge through the charge node instead.
    const bool relaxing = fet.trnqsmod != 0;
    const ChargeDual channelGate = relaxing ? ChargeDual{} : qGate;
    const ChargeDual channelDrain = relaxing ? ChargeDual{} : qDrain;
    const ChargeDual channelBulk = relaxing ? ChargeDual{} : qBulk;

    const ChargeDual overlaps = qgso + qgdo + qgbo;
    std::array<ChargeDual, kChargeCount> q;
    q[kGateCharge] = midgate ? channelGate : channelGate + overlaps;
    q[kMidgateCharge] = overlaps;
    q[kDrainCharge] = channelDrain - qgdo - (body ? ChargeDual{} : qbd);
    q[kBulkCharge] = channelBulk - qgbo + (body ? ChargeDual{} : qbs + qbd);
    q[kSourceJunctionCharge] = qbs;
    q[kDrainJunctionCharge] = qbd;
    q[kChannelCharge] = qGate + qBulk;
    circuit.state0[fet.stateBase + kSourceChargeSlot] =
        -(channelGate + channelBulk + channelDrain + overlaps - qbs - qbd).value;

    for (int i = 0; i < kChargeCount; ++i) {
        if (!fet.charged[i]) continue;
        Bsim4Charge& charge = fet.charges[i];
        charge.charge = i == kDeficitCharge ? Bsim4Flow(1e-9 * v.qnqs, {0, 0, 0, 1e-9})
                                            : Narrow(q[i], charge.extra);
        charge.current = ChargeCurrent(circuit, charge.slot, charge.charge);
    }
    fet.hasCharges = true;

    const BiasDual channel = intrinsic.Channel();
    if (std::abs(channel.value) <= 1e-5 * fet.coxWL) {
        return PartitionDrainShare(model.xpart);
    }
    return intrinsic.drain / channel;
}

/// The charges of the gate and the body networks' nodes need more slopes.
BiasDual LoadCharges(Circuit& circuit, Fet& fet, const Bsim4Device& device) {
    if (fet.rgatemod == 3 || fet.rbodymod != 0) return LoadChargesOf<6>(circuit, fet, device);
    return LoadChargesOf<3>(circuit, fet, device);
}

/// trnqsmod: the channel's charge arrives at the rate at which its deficit decays.
void LoadRelaxation(Fet& fet, const BiasDual& drainShare) {
    const Bsim4Voltages& v = fet.voltages;
    std::array<Bsim4Branch, kBranchCount>& b = fet.branches;
    const FlowVariables x(b[kChargeNodeDecay], v);
    const Bsim4Flow rate = Promote(1e-9 / fet.coxWL * fet.channel.gateConductance) * x.extra;
    const Bsim4Flow share = Promote(fet.channel.reversed ? 1 - drainShare : drainShare);
    b[kChargeNodeDecay].current = rate;
    b[kRelaxationToDrain].current = share * rate;
    b[kRelaxationToSource].current = (1 - share) * rate;
}

int BlockIndex(Bsim4Node node) {
    switch (node) {
        case kDrainPrime: return 0;
        case kGatePrime: return 1;
        case kSourcePrime: return 2;
        default: return 3;
    }
}

/// Which flows a compact device sums, and into which rows: they change only with the temperature.
void ListBlockFlows(Fet& fet) {
    fet.blockBranches.clear();
    fet.blockCharges.clear();
    if (!fet.compact) return;
    for (int i = 0; i < kBranchCount; ++i) {
        const Bsim4Branch& branch = fet.branches[i];
        if (fet.present[i]) {
            fet.blockBranches.push_back({i, BlockIndex(branch.from), BlockIndex(branch.to)});
        }
    }
    for (int i = 0; i < kChargeCount; ++i) {
        const Bsim4Charge& charge = fet.charges[i];
        if (fet.charged[i]) {
            fet.blockCharges.push_back({i, BlockIndex(charge.node), BlockIndex(charge.to)});
        }
    }
}

/// Without gate, body or bias-dependent series networks every flow runs between the intrinsic
/// nodes and depends on their voltages alone: their sums at each node enter the matrix at once.
void StampBlock(Circuit& circuit, const Fet& fet) {
    std::array<Bsim4Flow, 4> into{};
    for (const Bsim4BlockFlow& flow : fet.blockBranches) {
        const Bsim4Flow& current = fet.branches[flow.index].current;
        into[flow.from] += current;
        into[flow.to] -= current;
    }
    if (fet.hasCharges && circuit.IsTransient()) {
        for (const Bsim4BlockFlow& flow : fet.blockCharges) {
            const Bsim4Flow& current = fet.charges[flow.index].current;
            into[flow.from] += current;
            into[flow.to] -= current;
        }
    }
    const Bsim4Voltages& v = fet.voltages;
    const Real m = fet.m;
    const Real scale = m * fet.model->Polarity();
    for (int row = 0; row < 4; ++row) {
        const Node node = fet.nodes[kBlockNodes[row]];
        if (node == kGround) continue;
        const auto [byVgs, byVds, byVbs, unused] = into[row].partials;
        circuit.rhs[node] -=
            scale * (into[row].value - byVgs * v.vgs - byVds * v.vds - byVbs * v.vbs);
        const std::array<MatrixEntry*, 4>& entries = fet.block[row];
        entries[0]->real += m * byVds;
        entries[1]->real += m * byVgs;
        entries[2]->real -= m * (byVgs + byVds + byVbs);
        entries[3]->real += m * byVbs;
    }
    for (const Bsim4Resistor& resistor : fet.resistors) {
        resistor.stamp.Load(circuit, {m * resistor.conductance, 0});
    }
}

void Stamp(Circuit& circuit, const Fet& fet) {
    if (fet.compact) return StampBlock(circuit, fet);
    const Real polarity = fet.model->Polarity();
    for (int i = 0; i < kBranchCount; ++i) {
        if (!fet.present[i]) continue;
        const Bsim4Branch& branch = fet.branches[i];
        branch.stamp.Load(circuit, branch.current, branch.Voltages(fet.voltages), fet.m, polarity);
    }
    for (const Bsim4Resistor& resistor : fet.resistors) {
        resistor.stamp.Load(circuit, {fet.m * resistor.conductance, 0});
    }
    if (!fet.hasCharges || !circuit.IsTransient()) return;
    for (int i = 0; i < kChargeCount; ++i) {
        if (!fet.charged[i]) continue;
        const Bsim4Charge& charge = fet.charges[i];
        charge.stamp.Load(circuit, charge.current, charge.Voltages(fet.voltages), fet.m, polarity);
    }
}

/// Whether the currents of the last load, carried along their slopes to `now`, stay within
/// tolerance of what they were. The bulk's total may reach its tolerance when `bulkMayEqual`.
bool CurrentsHold(const Circuit& circuit, const Fet& fet, const Bsim4Voltages& now,
                  bool bulkMayEqual) {
    std::array<Real, kBranchCount> change{};
    for (int i = 0; i < kBranchCount; ++i) {
        if (fet.present[i]) change[i] = fet.branches[i].Change(fet.voltages, now);
    }
    // Inlined, so that each group's loop unrolls over the branches it names.
    const auto holds = [&](std::initializer_list<std::pair<Bsim4BranchKind, Real>> group,
                           bool mayEqual) __attribute__((always_inline)) {
        Real present = 0;
        Real predicted = 0;
        for (const auto& [kind, sign] : group) {
            if (!fet.present[kind]) continue;
            present += sign * fet.branches[kind].current.value;
            predicted += sign * (fet.branches[kind].current.value + change[kind]);
        }
        const Real tolerance =
            circuit.options.reltol * std::max(std::abs(predicted), std::abs(present)) +
            circuit.options.abstol;
        const Real difference = std::abs(predicted - present);
        return mayEqual ? difference <= tolerance : difference < tolerance;
    };
    return holds({{kChannel, 1}, {kDrainToBulk, 1}, {kDrainJunction, -1}}, false) &&
           holds({{kSourceResistance, 1}}, false) && holds({{kDrainResistance, 1}}, false) &&
           holds({{kGateToSource, 1}}, false) && holds({{kGateToDrain, 1}}, false) &&
           holds({{kGateToBulk, 1}}, false) && holds({{kGateResistance, 1}}, false) &&
           holds({{kChargeNodeDecay, 1}}, false) &&
           holds(
               {{kSourceJunction, 1}, {kDrainJunction, 1}, {kDrainToBulk, -1}, {kSourceToBulk, -1}},
               bulkMayEqual);
}

/// Whether nothing has moved far enough since the last load to evaluate the device again.
bool MayKeepLastLoad(const Circuit& circuit, const Fet& fet) {
    if (!MayBypass(circuit) || fet.params == nullptr) return false;
    if (circuit.init != Init::Float && !(circuit.init == Init::Fix && !fet.off)) return false;
    if (fet.hasCharges != circuit.NeedsCharges()) return false;
    const Bsim4Voltages now = fet.VoltagesIn(circuit.rhsOld);
    const Bsim4Voltages& old = fet.voltages;
    const auto close = [&](Real a, Real b) {
        return std::abs(a - b) <
               circuit.options.reltol * std::max(std::abs(a), std::abs(b)) + circuit.options.vntol;
    };
    if (!close(now.vds, old.vds) || !close(now.vgs, old.vgs) || !close(now.vbs, old.vbs) ||
        !close(now.vbs - now.vds, old.vbs - old.vds)) {
        return false;
    }
    if ((fet.rgatemod == 2 || fet.rgatemod == 3) && !close(now.vges, old.vges)) return false;
    if (fet.rgatemod == 3 && !close(now.vgms, old.vgms)) return false;
    if (fet.rbodymod != 0 &&
        (!close(now.vdbs, old.vdbs) || !close(now.vdbs - now.vds, old.vdbs - old.vds) ||
         !close(now.vsbs, old.vsbs))) {
        return false;
    }
    if (fet.model->rdsmod != 0 && (!close(now.vses, old.vses) || !close(now.vdes, old.vdes))) {
        return false;
    }
    return CurrentsHold(circuit, fet, now, false);
}

/// Loads again what the last load found, carried along its slopes to the present iterate so that
/// the charges it stores stay those of the voltages it is loaded at.
void LoadAsBefore(Circuit& circuit, Fet& fet) {
    const Bsim4Voltages now = fet.VoltagesIn(circuit.rhsOld);
    for (int i = 0; i < kBranchCount; ++i) {
        if (!fet.present[i]) continue;
        Bsim4Branch& branch = fet.branches[i];
        branch.current.value += branch.Change(fet.voltages, now);
    }
    for (int i = 0; i < kChargeCount; ++i) {
        if (!fet.charged[i] || !fet.hasCharges) continue;
        Bsim4Charge& charge = fet.charges[i];
        charge.charge.value +=
            ChangeOf(charge.charge, charge.Voltages(fet.voltages), charge.Voltages(now));
    }
    fet.voltages = now;
    Store(circuit, fet.stateBase, now);
    if (fet.hasCharges) {
        for (int i = 0; i < kChargeCount; ++i) {
            if (!fet.charged[i]) continue;
            Bsim4Charge& charge = fet.charges[i];
            charge.current = ChargeCurrent(circuit, charge.slot, charge.charge);
        }
    }
    Stamp(circuit, fet);
}

class Bsim4DeviceType : public Device<Fet> {
public:
    Bsim4DeviceType() : Device(kInstanceParams, Bsim4ModelParams()) {}

    void Setup(Circuit& circuit) override {
        for (Model& model : Models()) CompleteModel(model, circuit.nomTemp, circuit.log);
        for (Fet& fet : Instances()) SetupInstance(circuit, fet);
    }

    void Temperature(Circuit& circuit) override {
        processes_.clear();
        // A model at the temperature, then its instances, so that each model's warnings come
        // together.
        std::unordered_map<const Model*, std::vector<Fet*>> instancesOf;
        for (Fet& fet : Instances()) instancesOf[fet.model].push_back(&fet);
        for (Model& model : Models()) {
            processes_.try_emplace(&model, circuit, model, ModelParams());
            for (Fet* fet : instancesOf[&model]) Prepare(circuit, *fet);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Fet& fet : Instances()) fet.CompleteInitialConditions(circuit, OuterNodes(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Fet& fet : Instances()) Load(circuit, fet);
    }

    void ConvTest(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            if (circuit.init == Init::Fix && fet.off) continue;
            if (!Converged(circuit, fet)) return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        for (Fet& fet : Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Fet& fet : Instances()) {
            for (int i = 0; i < kChargeCount; ++i) {
                // The channel's equilibrium charge only drives the deficit, which is checked.
                if (fet.charged[i] && i != kChannelCharge) {
                    TruncationError(circuit, fet.charges[i].slot, step);
                }
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            fet.VisitAcFlows(circuit, [&](const NonlinearStamp<4>& stamp, Bsim4Node, Bsim4Node,
                                          const Bsim4Flow& current, const Bsim4Flow& charge) {
                stamp.AcLoad(circuit, current, charge, fet.m);
            });
            for (const Bsim4Resistor& resistor : fet.resistors) {
                resistor.stamp.Add(fet.m * resistor.conductance);
            }
            // The charge node takes no part in a small-signal analysis, but must not leave the
            // matrix singular.
            if (fet.trnqsmod != 0) fet.chargeDiagonal->real += 1;
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Fet& fet : Instances()) Bsim4Noise(circuit, fet, noise);
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        return Bsim4OpTable(circuit, Instances());
    }

private:
    Complex AcCurrent(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.AcCurrent(circuit, kProbes[probe].into);
    }

    Real Current(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.Current(circuit, kProbes[probe].into);
    }

    void Prepare(Circuit& circuit, Fet& fet);
    static void Load(Circuit& circuit, Fet& fet);
    static bool Converged(const Circuit& circuit, const Fet& fet);

    std::unordered_map<const Model*, Bsim4Process> processes_;
};

void Bsim4DeviceType::Load(Circuit& circuit, Fet& fet) {
    if (MayKeepLastLoad(circuit, fet)) return LoadAsBefore(circuit, fet);
    fet.voltages = ChooseVoltages(circuit, fet);
    Store(circuit, fet.stateBase, fet.voltages);
    LoadJunctions(circuit, fet, fet.voltages);
    const Bsim4Device device = DeviceOf(fet);
    LoadChannel(fet, device, fet.voltages);
    fet.hasCharges = false;
    // Without charges the end that acts as the drain takes a fixed 40 % of the channel's.
    BiasDual drainShare = 0.4;
    if (circuit.NeedsCharges()) drainShare = LoadCharges(circuit, fet, device);
    if (fet.trnqsmod != 0) LoadRelaxation(fet, drainShare);
    Stamp(circuit, fet);
}

bool Bsim4DeviceType::Converged(const Circuit& circuit, const Fet& fet) {
    // Unlike the other currents, the bulk's may reach its tolerance.
    return CurrentsHold(circuit, fet, fet.VoltagesIn(circuit.rhs), true);
}

void Bsim4DeviceType::Prepare(Circuit& circuit, Fet& fet) {
    Bsim4Process& process = processes_.at(fet.model);
    Bsim4Model& model = process.Model();
    Bsim4SizeParams& p = process.SizeOf(fet, fet);
    fet.params = &p;
    const bool sourceSide = fet.nodes[kSourcePrime] != fet.nodes[kSource];
    const bool drainSide = fet.nodes[kDrainPrime] != fet.nodes[kDrain];
    fet.local = LocalValues(process, p, fet, sourceSide, drainSide, circuit.log);
    fet.junctions = MakeJunctions(process, p, fet.local.diffusions, fet.nf, circuit.log);

    const Real ngcon = model.ngcon;
    const Real cgdo = model.cgdo;
    const Real cgso = model.cgso;
    const Real xn = p.xn;
    const Bsim4Thermal& thermal = process.Thermal();
    const Bsim4Checked checked{.model = model,
                               .params = p,
                               .local = fet.local,
                               .layout = fet,
                               .njts = thermal.njts,
                               .njtssw = thermal.njtssw,
                               .njtsswg = thermal.njtsswg,
                               .temperature = circuit.temp};
    if (!Bsim4CheckModel(checked, circuit.log)) {
        FatalError("Fatal error(s) detected during BSIM4.4.0 parameter checking for %s in model %s",
                   DisplayInstanceName(fet.name), model.name);
    }
    // What the check has repaired must not linger in what was derived from it.
    if (model.cgdo != cgdo || model.cgso != cgso || p.xn != xn) {
        RefreshRepaired(p, model);
        fet.local.cgdo = p.cgdoWidth;
        fet.local.cgso = p.cgsoWidth;
    }
    if (model.ngcon != ngcon) {
        // Its warning, if any, has been given with the first value.
        RunLog quiet;
        fet.local.gGateElectrode = GateElectrodeConductance(model, p, fet, quiet);
    }
    fet.thermal = &thermal;
    fet.coxWL = thermal.coxe * p.weffCV * fet.nf * p.leffCV;
    fet.body = {};
    // Without impact ionisation and gate-induced leakage, nothing flows from drain or source to
    // the bulk but through the junctions.
    const bool toBulk = (p.alpha0 + p.alpha1 * p.leff > 0 && p.beta0 > 0) ||
                        (p.agidl > 0 && p.bgidl > 0 && p.cgidl > 0);
    fet.present[kDrainToBulk] = fet.present[kSourceToBulk] = toBulk;
    ListBlockFlows(fet);
    for (Bsim4Resistor& resistor : fet.resistors) resistor.conductance = fet.local.*resistor.value;
}

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBsim4Device() {
    return std::make_unique<Bsim4DeviceType>();
}

}  // namespace vorna::VORNA_SOLVER
