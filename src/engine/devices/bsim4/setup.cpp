/*
 * Prepares BSIM4 transistors for solving in two stages. SetupInstance settles the selectors,
 * reserves state, creates the inner nodes and binds branches, charges and resistors to matrix
 * positions. PrepareInstance then computes what depends on size and temperature, lets the
 * parameter check repair values, and fills the conductances of the resistors made earlier. The
 * node array links the stages: an inner node that is not needed holds the same node as an outer
 * one, and later steps compare the two to see whether a resistance exists.
 */
#include "engine/devices/bsim4/setup.h"

#include "engine/devices/bsim4/check.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Fet = Bsim4Instance;

// Instance selectors: a given value outside its range gives way to the model's.
void SettleSelector(Given<int>& selector, const Given<int>& global, int highest,
                    const char* warning, RunLog& log) {
    // An instance value that was not given is taken over silently, one outside 0 to highest with a
    // warning. With highest = 3, a given 5 and a model value of 1, the result is 1. A negative
    // highest turns the range test off. The given flag is left as it was.
    if (!selector.given) {
        selector.value = global;
    } else if (highest >= 0 && (selector < 0 || selector > highest)) {
        selector.value = global;
        log.LogPrintf(warning, *global);
    }
}

void CompleteInstance(Fet& fet, RunLog& log) {
    const Bsim4Model& model = *fet.model;
    // Written as a negated comparison so that NaN is replaced by 1 along with zero and negative
    // values.
    if (!(fet.m > 0)) fet.m.value = 1;
    fet.nf.SetDefault(1);
    // NaN compares false with any limit, so finiteness is tested separately.
    if (!std::isfinite(fet.nf) || fet.nf > 1e6) {
        FatalError("Mosfet %s: the number of fingers nf = %g is too large.",
                   DisplayInstanceName(fet.name), *fet.nf);
    }
    // Body resistances not given on the instance come from the model.
    fet.rbdb.SetDefault(model.rbdb);
    fet.rbsb.SetDefault(model.rbsb);
    fet.rbpb.SetDefault(model.rbpb);
    fet.rbps.SetDefault(model.rbps);
    fet.rbpd.SetDefault(model.rbpd);
    SettleSelector(fet.rbodymod, model.rbodymod, 1,
                   "Warning: rbodyMod has been set to its global value %d.\n", log);
    SettleSelector(fet.rgatemod, model.rgatemod, 3,
                   "Warning: rgateMod has been set to its global value %d.\n", log);
    // The -1 accepts whatever geomod the instance gives, so the empty warning is never printed.
    SettleSelector(fet.geomod, model.geomod, -1, "", log);
    SettleSelector(fet.trnqsmod, model.trnqsmod, 1,
                   "Warning: trnqsMod has been set to its global value %d.\n", log);
    SettleSelector(fet.acnqsmod, model.acnqsmod, 1,
                   "Warning: acnqsMod has been set to its global value %d.\n", log);
}

/// Whether the series resistance of one side needs a node of its own.
bool HasSeriesNode(const Circuit& circuit, const Fet& fet, const Given<Real>& squares, Side side) {
    const Bsim4Model& model = *fet.model;
    // Bias-dependent resistances are built as branches between the outer and inner node, so both
    // sides need their node whatever the value of rsh.
    if (model.rdsmod != 0) return true;
    if (model.tnoimod != 0 && circuit.analysis == AnalysisKind::Noise) return true;
    if (model.rsh > 0) {
        // A given number of squares settles the matter without consulting the layout: nrd = 0
        // creates no drain node here even if rgeomod is set, though the small-signal rule at the
        // end may still do so.
        if (squares.given) {
            if (squares > 0) return true;
        } else if (fet.rgeomod != 0) {
            // Both contact distances are reduced by dmcgt before the layout is evaluated. The
            // resistance is computed just to learn whether it is above zero; its value is not
            // kept.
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
    // The outer terminals come first because the collapsed inner nodes below copy from them.
    for (int terminal = kDrain; terminal <= kBulk; ++terminal) n[terminal] = fet.node[terminal];
    // A node that is not needed shares the number of its outer node, so stamps can name inner
    // nodes without asking whether they are separate.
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
    // The charge node has no outer counterpart, so it falls back to ground.
    n[kChargeNode] = fet.trnqsmod != 0 ? circuit.MakeVoltageNode(fet.name, "charge") : kGround;
    n[kGroundNode] = kGround;
}

/// The fourth control voltage of a flow: over source', or the charge node's own.
NodePair ControlOf(const Fet& fet, Bsim4Node extra) {
    // With kSourcePrime as the extra node the pair is source' against itself, a control voltage of
    // zero, which is how flows with three controls fit the four-control stamp.
    if (extra == kChargeNode) return {fet.nodes[kChargeNode], kGround};
    return {fet.nodes[extra], fet.nodes[kSourcePrime]};
}

void MakeStamps(Circuit& circuit, Fet& fet) {
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const Node sourcePrime = n[kSourcePrime];
    // The control pairs stand in the order gate', drain', body', extra, and the partial
    // derivatives of a branch current must follow it; the noise code relies on this when it reads
    // partial 3 as a series conductance.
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
    // With a body network the junction's bias involves a node outside the three common controls,
    // so that node becomes the extra one. Without it body' serves, and the extra control stays at
    // zero.
    if (fet.rbodymod != 0) {
        branch(kSourceJunction, kSourceBody, kSourcePrime, kSourceBody);
        branch(kDrainJunction, kDrainBody, kDrainPrime, kDrainBody);
    } else {
        branch(kSourceJunction, kBodyPrime, kSourcePrime);
        branch(kDrainJunction, kBodyPrime, kDrainPrime);
    }
    // Modes 2 and 3 have a bias-dependent part next to gate'. The constant electrode resistor of
    // modes 1 and 3 is made in MakeResistors.
    if (fet.rgatemod == 2) branch(kGateResistance, kGate, kGatePrime, kGate);
    if (fet.rgatemod == 3) branch(kGateResistance, kMidgate, kGatePrime, kMidgate);
    if (model.rdsmod != 0) {
        // A resistance whose ends are one node gets no branch.
        if (n[kSource] != sourcePrime) branch(kSourceResistance, kSource, kSourcePrime, kSource);
        if (n[kDrain] != n[kDrainPrime]) branch(kDrainResistance, kDrain, kDrainPrime, kDrain);
    }
    // The charge node exists just in this mode. Both relaxation flows and the decay to ground take
    // its own voltage as their extra control.
    if (fet.trnqsmod != 0) {
        branch(kRelaxationToDrain, kDrainPrime, kGatePrime, kChargeNode);
        branch(kRelaxationToSource, kSourcePrime, kGatePrime, kChargeNode);
        branch(kChargeNodeDecay, kChargeNode, kGroundNode, kChargeNode);
        fet.chargeDiagonal = circuit.GetMatrixElement(n[kChargeNode], n[kChargeNode]);
    }
}

/// The resistors that do not depend on the bias; their values follow from the temperature.
void MakeResistors(Circuit& circuit, Fet& fet) {
    // Emptied first, so that running the setup again does not stamp each resistor twice.
    fet.resistors.clear();
    // Stores which member of Bsim4Local holds the conductance, not the number itself, since the
    // values are not computed until PrepareInstance. Ends that share a node are skipped, as a
    // resistor there would carry no current.
    const auto resistor = [&](Bsim4Node a, Bsim4Node b, Real Bsim4Local::*value) {
        if (fet.nodes[a] == fet.nodes[b]) return;
        fet.resistors.push_back(
            {a, b, value, ConductanceStamp(circuit, fet.nodes[a], fet.nodes[b])});
    };
    // For other values of rdsmod, MakeStamps has made the series resistances as branches; making
    // them here too would count them twice.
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

void MakeChargeStamps(Circuit& circuit, Fet& fet) {
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const Node sourcePrime = n[kSourcePrime];
    // Each charge gets a fixed slot in the state vector counted from stateBase, so the states must
    // be reserved before this runs.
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
    // In that mode the bulk and drain charges also depend on the midgate's voltage, which becomes
    // their extra control. Otherwise the extra is source', which adds nothing.
    const Bsim4Node overlap = midgate ? kMidgate : kSourcePrime;
    charge(kBulkCharge, kBodyPrime, kSourcePrime, overlap);
    charge(kGateCharge, kGatePrime, kSourcePrime, kSourcePrime);
    charge(kDrainCharge, kDrainPrime, kSourcePrime, overlap);
    if (midgate) charge(kMidgateCharge, kMidgate, kSourcePrime, kMidgate);
    // Junction charges have entries of their own only when the junctions have body nodes of their
    // own.
    if (fet.rbodymod != 0) {
        charge(kSourceJunctionCharge, kSourceBody, kSourcePrime, kSourceBody);
        charge(kDrainJunctionCharge, kDrainBody, kDrainPrime, kDrainBody);
    }
    if (fet.trnqsmod != 0) {
        // Two charges share the charge node: one follows the gate', drain' and body' voltages, the
        // other is tied to the node's own voltage.
        charge(kChannelCharge, kChargeNode, kGroundNode, kSourcePrime);
        charge(kDeficitCharge, kChargeNode, kGroundNode, kChargeNode);
    }
}

}  // namespace

// The order matters. Node creation reads the settled selectors, the stamps read the nodes, and the
// charges also need stateBase.
void SetupInstance(Circuit& circuit, Bsim4Instance& fet) {
    CompleteInstance(fet, circuit.log);
    circuit.topology.RecordConnection(fet.node[kSource], fet.node[kDrain]);
    circuit.topology.RecordSingleConnection(fet.node[kGate]);
    circuit.topology.RecordSingleConnection(fet.node[kBulk]);
    fet.stateBase = circuit.ReserveStates(kBsim4StateCount, fet);
    MakeNodes(circuit, fet);
    MakeStamps(circuit, fet);
    MakeChargeStamps(circuit, fet);
    MakeResistors(circuit, fet);
    // The compact form covers devices whose bias-dependent flows involve no midgate, body network,
    // charge node or outer series terminal. A gate resistor of mode 1 is allowed because its
    // conductance is constant. The 16 matrix elements are then looked up once here.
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

void PrepareInstance(Circuit& circuit, Bsim4Process& process, Bsim4Instance& fet) {
    Bsim4Model& model = process.Model();
    // The size parameters belong to the process, and the instance keeps only a pointer, so the
    // process must outlive its use of them.
    Bsim4SizeParams& p = process.SizeOf(fet, fet);
    fet.params = &p;
    // A side has a resistance just where MakeNodes gave it a separate inner node, so this stage
    // depends on SetupInstance having run.
    const bool sourceSide = fet.nodes[kSourcePrime] != fet.nodes[kSource];
    const bool drainSide = fet.nodes[kDrainPrime] != fet.nodes[kDrain];
    fet.local = LocalValues(process, p, fet, sourceSide, drainSide, circuit.log);
    fet.junctions = MakeJunctions(process, p, fet.local.diffusions, fet.nf, circuit.log);

    // Copies taken before the check, which may alter the model and the size parameters; comparing
    // them afterwards shows what was repaired.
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
        // The size parameters are refreshed first because the two instance values are then read
        // from them.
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
    // Scales per-finger values to the whole device: nf = 4 and a fixed part of 1e-16 give 4e-16.
    // With capmod 0 the lightly doped part is dropped. The calls come after the repairs, so they
    // use the corrected cgdo and cgso.
    const auto overlap = [&](Real fixed, Real lightlyDoped, Real ckappa) {
        return Overlap{.fixed = fet.nf * fixed,
                       .lightlyDoped = model.capmod == 0 ? 0 : fet.nf * p.weffCV * lightlyDoped,
                       .ckappa = ckappa,
                       .smooth = true};
    };
    fet.drainOverlap = overlap(fet.local.cgdo, p.cgdl, p.ckappad);
    fet.sourceOverlap = overlap(fet.local.cgso, p.cgsl, p.ckappas);
    fet.body = {};
    // Without impact ionisation and gate-induced leakage, nothing flows from drain or source to
    // the bulk but through the junctions.
    const bool toBulk = (p.alpha0 + p.alpha1 * p.leff > 0 && p.beta0 > 0) ||
                        (p.agidl > 0 && p.bgidl > 0 && p.cgidl > 0);
    // Overrides the flags MakeStamps set to true. The stamps stay in place, so a later preparation
    // with other values can switch the two branches on again.
    fet.present[kDrainToBulk] = fet.present[kSourceToBulk] = toBulk;
    // Runs last so that the electrode conductance is the one recomputed after a repair of ngcon.
    for (Bsim4Resistor& resistor : fet.resistors) resistor.conductance = fet.local.*resistor.value;
}

}  // namespace vorna::VORNA_SOLVER::bsim
