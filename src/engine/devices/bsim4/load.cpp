#include "engine/devices/bsim4/load.h"

#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/bsim4/charges.h"
#include "engine/devices/bsim4/voltages.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Fet = Bsim4Instance;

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
[[gnu::noinline]] Bsim4Flow ConductingJunctionFlow(const Bsim4Junction& junction, Real gmin,
                                                   Real diode, size_t diodeIndex, Real tunnelling,
                                                   bool drainSide) {
    const Sloped v = Varying(diode);
    const Sloped current = junction.Diode(v) + gmin * v;
    const Sloped leak = junction.Tunnelling(Varying(tunnelling));
    Bsim4Flow flow(current.value + leak.value);
    flow.partials[diodeIndex] += current.partials[0];
    flow.partials[kByVbs] += leak.partials[0];
    if (drainSide) flow.partials[kByVds] -= current.partials[0] + leak.partials[0];
    return flow;
}

/// The same, where most junctions conduct only gmin, which stays inline. The diode's voltage is
/// the flow's voltage `kDiodeIndex`: known here, so that the slopes are put together in registers,
/// and stored one by one: a whole flow copied from the stack would be read back before those
/// writes have landed.
template <size_t kDiodeIndex, bool kDrainSide>
[[gnu::always_inline]] inline void LoadJunction(Bsim4Flow& flow, const Bsim4Junction& junction,
                                                Real gmin, Real diode, Real tunnelling) {
    if (junction.conducts) {
        flow = ConductingJunctionFlow(junction, gmin, diode, kDiodeIndex, tunnelling, kDrainSide);
        return;
    }
    flow.value = gmin * diode;
    flow.partials = decltype(flow.partials)::Make([&](size_t i) __attribute__((always_inline)) {
        if (i == kDiodeIndex) return gmin;
        return kDrainSide && i == kByVds ? 0 - gmin : 0;
    });
}

/// With a body network the diodes lie between sbody or dbody and the diffusions.
template <bool kBody>
void LoadJunctions(const Circuit& circuit, Fet& fet, const Bsim4Voltages& v) {
    const Real gmin = circuit.options.gmin;
    constexpr size_t kByNetwork = 3;
    constexpr size_t kIndex = kBody ? kByNetwork : size_t{kByVbs};
    LoadJunction<kIndex, false>(fet.branches[kSourceJunction].current, fet.junctions.source, gmin,
                                kBody ? v.vsbs : v.vbs, v.vbs);
    LoadJunction<kIndex, true>(fet.branches[kDrainJunction].current, fet.junctions.drain, gmin,
                               (kBody ? v.vdbs : v.vbs) - v.vds, v.vbs - v.vds);
}

Bsim4Device DeviceOf(const Fet& fet) {
    return {.model = *fet.model,
            .params = *fet.params,
            .local = fet.local,
            .thermal = *fet.thermal,
            .nf = fet.nf,
            .coxWL = fet.coxWL,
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
    const auto set = [&](Bsim4BranchKind kind, const BiasDual& current) {
        if (fet.present[kind]) b[kind].current = nf * Promote(current);
    };
    set(kChannel, c.drainToSource);
    set(kDrainToBulk, c.drainToBulk);
    set(kSourceToBulk, c.sourceToBulk);
    set(kGateToSource, c.gateToSource);
    set(kGateToDrain, c.gateToDrain);
    set(kGateToBulk, c.gateToBulk);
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

/// By vgs, vds, vbs and, where the gate or the body network has nodes of their own, by vgms, vsbs
/// and vdbs.
template <size_t N>
using ChargeDualOf = RealDual<N>;

/// Built a member at a time: a copy of the whole would read the padding after the value together
/// with the value, which waits for the write of the value to finish.
template <size_t N>
ChargeDualOf<N> Widen(const BiasDual& x) {
    if constexpr (N == 3) {
        return {x.value, x.partials};
    } else {
        ChargeDualOf<N> wide(x.value);
        for (size_t i = 0; i < 3; ++i) wide.partials[i] = x.partials[i];
        return wide;
    }
}

/// `condition ? a : b`, likewise built a member at a time.
template <size_t N>
ChargeDualOf<N> Either(bool condition, const ChargeDualOf<N>& a, const ChargeDualOf<N>& b) {
    return {condition ? a.value : b.value, condition ? a.partials : b.partials};
}

/// Keeps the slopes by vgs, vds, vbs and by the fourth voltage of a charge.
template <size_t N>
Bsim4Flow Narrow(const ChargeDualOf<N>& x, Bsim4Node extra) {
    // With three slopes, the fourth voltage of every charge is source' itself.
    if constexpr (N == 3) return {x.value, {x.partials[0], x.partials[1], x.partials[2], 0}};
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

/// Computes and integrates the charges.
template <size_t N>
void LoadChargesOf(Circuit& circuit, Fet& fet, const Bsim4Device& device) {
    using ChargeDual = ChargeDualOf<N>;
    const Bsim4Voltages& v = fet.voltages;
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

    const bool midgate = fet.rgatemod == 3;
    const ChargeDual vgsOverlap = midgate ? vgms : vgs;
    const ChargeDual qgdo = fet.drainOverlap.Charge(vgsOverlap - vds);
    const ChargeDual qgso = fet.sourceOverlap.Charge(vgsOverlap);
    const ChargeDual qgbo = p.cgboLength * (vgsOverlap - vbs);

    const bool body = fet.rbodymod != 0;
    // Each depletion charge follows one voltage: work it out by that alone. Most devices have no
    // junction areas, and so no depletion charge to work out or to add. They come before the
    // channel's, which then runs while their exponentials finish.
    const auto depletion = [](const JunctionDepletion& layer, const ChargeDual& v) {
        if (!layer.HoldsCharge()) return ChargeDual{};
        const Sloped charge = layer.Charge(Varying(v.value));
        return v.Chain(charge.value, charge.partials[0]);
    };
    const bool sourceHolds = fet.junctions.source.depletion.HoldsCharge();
    const bool drainHolds = fet.junctions.drain.depletion.HoldsCharge();
    const ChargeDual qbs = depletion(fet.junctions.source.depletion, body ? vsbs : vbs);
    const ChargeDual qbd = depletion(fet.junctions.drain.depletion, (body ? vdbs : vbs) - vds);

    const BiasDual coreVds = BiasDual::Variable(v.vds, kByVds);
    const bool reversed = fet.channel.reversed;
    // Each call takes its own vds: a choice between them would copy the one taken.
    const IntrinsicCharges<BiasDual> intrinsic =
        reversed ? Bsim4IntrinsicCharges(device, fet.channel, -coreVds)
                 : Bsim4IntrinsicCharges(device, fet.channel, coreVds);
    const ChargeDual qGate = Widen<N>(intrinsic.gate);
    const ChargeDual qBulk = Widen<N>(intrinsic.bulk);
    const ChargeDual qDrain =
        reversed ? Widen<N>(intrinsic.Channel() - intrinsic.drain) : Widen<N>(intrinsic.drain);

    fet.intrinsicGate = Narrow(qGate, kSourcePrime);
    fet.intrinsicDrain = Narrow(qDrain, kSourcePrime);
    fet.intrinsicBulk = Narrow(qBulk, kSourcePrime);
    // A non-quasi-static channel brings its charge through the charge node instead.
    const bool relaxing = fet.trnqsmod != 0;
    const ChargeDual channelGate = Either<N>(relaxing, {}, qGate);
    const ChargeDual channelDrain = Either<N>(relaxing, {}, qDrain);
    const ChargeDual channelBulk = Either<N>(relaxing, {}, qBulk);

    const ChargeDual overlaps = qgso + qgdo + qgbo;
    circuit.state0[fet.stateBase + kSourceChargeSlot] =
        -(channelGate.value + channelBulk.value + channelDrain.value + overlaps.value - qbs.value -
          qbd.value);

    // Each charge kept is summed, stored and turned into its current in place.
    const Real ag0 = circuit.integrator.ag0;
    const auto keep = [&](Bsim4ChargeKind kind, const Bsim4Flow& value)
        __attribute__((always_inline)) {
        Bsim4Charge& charge = fet.charges[kind];
        charge.charge = value;
        charge.current = value.Chain(ChargeCurrent(circuit, charge.slot, value.value), ag0);
    };
    const auto keepSum = [&](Bsim4ChargeKind kind, const ChargeDual& sum)
        __attribute__((always_inline)) {
        keep(kind, Narrow(sum, fet.charges[kind].extra));
    };
    // Those of the bulk, the gate and the drain are always kept.
    ChargeDual bulk = Either<N>(p.cgboLength != 0, channelBulk - qgbo, channelBulk);
    if (!body && (sourceHolds || drainHolds)) bulk = bulk + (qbs + qbd);
    keepSum(kBulkCharge, bulk);
    keepSum(kGateCharge, Either<N>(midgate, channelGate, channelGate + overlaps));
    const ChargeDual drain = channelDrain - qgdo;
    keepSum(kDrainCharge, Either<N>(body || !drainHolds, drain, drain - qbd));
    if (midgate) keepSum(kMidgateCharge, overlaps);
    if (body) {
        keepSum(kSourceJunctionCharge, qbs);
        keepSum(kDrainJunctionCharge, qbd);
    }
    if (relaxing) {
        keepSum(kChannelCharge, qGate + qBulk);
        keep(kDeficitCharge, Bsim4Flow(1e-9 * v.qnqs, {0, 0, 0, 1e-9}));
    }
    fet.hasCharges = true;
}

/// The charges of the gate and the body networks' nodes need more slopes.
void LoadCharges(Circuit& circuit, Fet& fet, const Bsim4Device& device) {
    if (fet.rgatemod == 3 || fet.rbodymod != 0) return LoadChargesOf<6>(circuit, fet, device);
    LoadChargesOf<3>(circuit, fet, device);
}

/// The share of the channel's charge that the drain holds, by the last load's charges. Without
/// them, or with next to none, the end that acts as the drain takes a fixed share.
Bsim4Flow DrainShare(const Fet& fet) {
    const Bsim4Flow channel = -(fet.intrinsicGate + fet.intrinsicBulk);
    if (fet.hasCharges && !(std::abs(channel.value) <= 1e-5 * fet.coxWL)) {
        return fet.intrinsicDrain / channel;
    }
    const Real share = fet.hasCharges ? PartitionDrainShare(fet.model->xpart) : 0.4;
    return fet.channel.reversed ? 1 - share : share;
}

/// trnqsmod: the channel's charge arrives at the rate at which its deficit decays.
void LoadRelaxation(Fet& fet) {
    const Bsim4Voltages& v = fet.voltages;
    std::array<Bsim4Branch, kBranchCount>& b = fet.branches;
    const FlowVariables x(b[kChargeNodeDecay], v);
    const Bsim4Flow rate = Promote(1e-9 / fet.coxWL * fet.channel.gateConductance) * x.extra;
    const Bsim4Flow share = DrainShare(fet);
    b[kChargeNodeDecay].current = rate;
    b[kRelaxationToDrain].current = share * rate;
    b[kRelaxationToSource].current = (1 - share) * rate;
}

/// Without gate, body or bias-dependent series networks every flow runs between the intrinsic
/// nodes and depends on their voltages alone: what they bring into drain', gate', source' and
/// body', with its slopes.
std::array<BiasDual, 4> BlockSums(const Circuit& circuit, const Fet& fet) {
    // Their slopes by the fourth voltage, which is source' itself, are none. Each leaves one of the
    // four nodes and enters another, so that what source' takes in is what the others give out.
    // Each node's sum is taken in the order of the branches, then of the charges.
    BiasDual drain, gate, bulk;
    const auto flowing = [](const Bsim4Flow& current) __attribute__((always_inline)) {
        const auto [byVgs, byVds, byVbs, unused] = current.partials;
        return BiasDual(current.value, {byVgs, byVds, byVbs});
    };
    const auto branch = [&](Bsim4BranchKind kind) __attribute__((always_inline)) {
        return flowing(fet.branches[kind].current);
    };
    if (fet.present[kChannel]) drain += branch(kChannel);
    if (fet.present[kDrainToBulk]) {
        drain += branch(kDrainToBulk);
        bulk -= branch(kDrainToBulk);
    }
    if (fet.present[kSourceToBulk]) bulk -= branch(kSourceToBulk);
    if (fet.present[kGateToSource]) gate += branch(kGateToSource);
    if (fet.present[kGateToDrain]) {
        gate += branch(kGateToDrain);
        drain -= branch(kGateToDrain);
    }
    if (fet.present[kGateToBulk]) {
        gate += branch(kGateToBulk);
        bulk -= branch(kGateToBulk);
    }
    if (fet.present[kSourceJunction]) bulk += branch(kSourceJunction);
    if (fet.present[kDrainJunction]) {
        bulk += branch(kDrainJunction);
        drain -= branch(kDrainJunction);
    }
    if (fet.hasCharges && circuit.IsTransient()) {
        // The only ones that a compact device keeps: the bulk's, the gate's and the drain's, each
        // against source'.
        bulk += flowing(fet.charges[kBulkCharge].current);
        gate += flowing(fet.charges[kGateCharge].current);
        drain += flowing(fet.charges[kDrainCharge].current);
    }
    static_assert(kBlockNodes[0] == kDrainPrime && kBlockNodes[1] == kGatePrime &&
                  kBlockNodes[2] == kSourcePrime && kBlockNodes[3] == kBodyPrime);
    return {drain, gate, -(drain + gate + bulk), bulk};
}

/// Enters a compact device's sums at each node into the matrix at once. Where source' and body' are
/// one node, as most often, the entries that they share take both in turn, in the order of the
/// rows and then of the columns, so that each is read and written once. That order is the one of
/// entering them one by one only while drain', gate' and that node are three.
void StampBlock(Circuit& circuit, const Fet& fet) {
    const std::array<BiasDual, 4> into = BlockSums(circuit, fet);
    const Bsim4Voltages& v = fet.voltages;
    const Real m = fet.m;
    const Real scale = m * fet.model->Polarity();
    // What a row puts on the right-hand side, and its slopes by the voltages of the columns: the
    // source's is the others' negated sum.
    const auto offset = [&](int row) {
        const auto [byVgs, byVds, byVbs] = into[row].partials;
        return into[row].value - byVgs * v.vgs - byVds * v.vds - byVbs * v.vbs;
    };
    const auto slopes = [&](int row) {
        const auto [byVgs, byVds, byVbs] = into[row].partials;
        return std::array<Real, 4>{byVds, byVgs, -(byVgs + byVds + byVbs), byVbs};
    };
    const auto enter = [m](MatrixEntry* entry, std::initializer_list<Real> terms) {
        Real sum = entry->real;
        for (const Real term : terms) sum += m * term;
        entry->real = sum;
    };
    const std::array<Node, kBsim4NodeCount>& n = fet.nodes;
    const bool tied = n[kSourcePrime] == n[kBodyPrime] && n[kSourcePrime] != n[kDrainPrime] &&
                      n[kSourcePrime] != n[kGatePrime] && n[kDrainPrime] != n[kGatePrime];
    for (int row = 0; row < (tied ? 2 : 4); ++row) {
        const Node node = fet.nodes[kBlockNodes[row]];
        if (node == kGround) continue;
        circuit.rhs[node] -= scale * offset(row);
        const std::array<MatrixEntry*, 4>& entries = fet.block[row];
        const std::array<Real, 4> slope = slopes(row);
        enter(entries[0], {slope[0]});
        enter(entries[1], {slope[1]});
        if (tied) {
            enter(entries[2], {slope[2], slope[3]});
        } else {
            enter(entries[2], {slope[2]});
            enter(entries[3], {slope[3]});
        }
    }
    constexpr int kSourceRow = 2, kBodyRow = 3;
    const Node node = fet.nodes[kSourcePrime];
    if (tied && node != kGround) {
        Real rhs = circuit.rhs[node];
        rhs -= scale * offset(kSourceRow);
        rhs -= scale * offset(kBodyRow);
        circuit.rhs[node] = rhs;
        const std::array<MatrixEntry*, 4>& entries = fet.block[kSourceRow];
        const std::array<Real, 4> source = slopes(kSourceRow);
        const std::array<Real, 4> body = slopes(kBodyRow);
        enter(entries[0], {source[0], body[0]});
        enter(entries[1], {source[1], body[1]});
        enter(entries[2], {source[2], source[3], body[2], body[3]});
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
/// tolerance of what they were. The bulk's total may reach its tolerance when `bulkMayEqual`. A
/// compact device has no series, gate or charge-node branches, and its flows follow vgs, vds and
/// vbs alone.
template <bool kCompact>
bool CurrentsHold(const Circuit& circuit, const Fet& fet, const Bsim4Voltages& now,
                  bool bulkMayEqual) {
    const Bsim4Voltages& then = fet.voltages;
    const auto change = [&](const Bsim4Branch& branch) __attribute__((always_inline)) {
        if (!kCompact) return branch.Change(then, now);
        const auto& slope = branch.current.partials;
        return slope[0] * (now.vgs - then.vgs) + slope[1] * (now.vds - then.vds) +
               slope[2] * (now.vbs - then.vbs);
    };
    // Inlined, so that each group's loop unrolls over the branches it names, and only those
    // present are carried along their slopes.
    const auto holds = [&](std::initializer_list<std::pair<Bsim4BranchKind, Real>> group,
                           bool mayEqual) __attribute__((always_inline)) {
        Real present = 0;
        Real predicted = 0;
        bool flows = false;
        for (const auto& [kind, sign] : group) {
            if (!fet.present[kind]) continue;
            flows = true;
            const Bsim4Branch& branch = fet.branches[kind];
            present += sign * branch.current.value;
            predicted += sign * (branch.current.value + change(branch));
        }
        // Absent branches carry nothing, which a tolerance of zero would not let pass.
        if (!flows) return true;
        const Real tolerance =
            circuit.options.reltol * std::max(std::abs(predicted), std::abs(present)) +
            circuit.options.abstol;
        const Real difference = std::abs(predicted - present);
        return mayEqual ? difference <= tolerance : difference < tolerance;
    };
    const auto networksHold = [&] {
        return holds({{kSourceResistance, 1}}, false) && holds({{kDrainResistance, 1}}, false) &&
               holds({{kGateResistance, 1}}, false) && holds({{kChargeNodeDecay, 1}}, false);
    };
    return holds({{kChannel, 1}, {kDrainToBulk, 1}, {kDrainJunction, -1}}, false) &&
           (kCompact || networksHold()) && holds({{kGateToSource, 1}}, false) &&
           holds({{kGateToDrain, 1}}, false) && holds({{kGateToBulk, 1}}, false) &&
           holds(
               {{kSourceJunction, 1}, {kDrainJunction, 1}, {kDrainToBulk, -1}, {kSourceToBulk, -1}},
               bulkMayEqual);
}

bool CurrentsHold(const Circuit& circuit, const Fet& fet, const Bsim4Voltages& now,
                  bool bulkMayEqual) {
    return fet.compact ? CurrentsHold<true>(circuit, fet, now, bulkMayEqual)
                       : CurrentsHold<false>(circuit, fet, now, bulkMayEqual);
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
    StoreVoltages(circuit, fet.stateBase, now);
    if (fet.hasCharges) {
        for (int i = 0; i < kChargeCount; ++i) {
            if (!fet.charged[i]) continue;
            Bsim4Charge& charge = fet.charges[i];
            charge.current = ChargeCurrent(circuit, charge.slot, charge.charge);
        }
    }
    Stamp(circuit, fet);
}

}  // namespace

void LoadInstance(Circuit& circuit, Bsim4Instance& fet) {
    if (MayKeepLastLoad(circuit, fet)) return LoadAsBefore(circuit, fet);
    ChooseVoltages(circuit, fet);
    if (fet.rbodymod != 0) {
        LoadJunctions<true>(circuit, fet, fet.voltages);
    } else {
        LoadJunctions<false>(circuit, fet, fet.voltages);
    }
    const Bsim4Device device = DeviceOf(fet);
    LoadChannel(fet, device, fet.voltages);
    fet.hasCharges = false;
    if (circuit.NeedsCharges()) LoadCharges(circuit, fet, device);
    if (fet.trnqsmod != 0) LoadRelaxation(fet);
    Stamp(circuit, fet);
}

bool InstanceConverged(const Circuit& circuit, const Bsim4Instance& fet) {
    // Unlike the other currents, the bulk's may reach its tolerance.
    return CurrentsHold(circuit, fet, fet.VoltagesIn(circuit.rhs), true);
}

}  // namespace vorna::VORNA_SOLVER::bsim
