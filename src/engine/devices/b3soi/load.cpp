/*
 * Evaluates one transistor at the present iterate and adds its linearised currents to the matrix
 * and right-hand side. The load moves the bias, then either replays the branches it kept last time
 * or evaluates channel, body currents, gate currents and impact ionisation, in an order where
 * later steps take the results of earlier ones. Results in the oriented frame are turned into
 * slopes by node and stamped, and the stamp also sums them per node. The operating point carries
 * branches, charges, sums and node voltages from one load to the next; the bypass, convergence and
 * small-signal code all read it. Set-up of the stamp must come first, since it fetches the matrix
 * elements that the rest writes through.
 */
#include "engine/devices/b3soi/load.h"

#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/semiconductor/shared/iteration.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

/// A function of the oriented bias as one of the node voltages: the source of the orientation is
/// source' unless the device runs backwards.
NodalDual ToNodes(const BiasDual& x, bool reversed, Real polarity) {
    // Applies the chain rule: each oriented voltage is polarity times a node voltage less that of
    // the source end. The source end therefore takes minus the sum of the four slopes, and
    // shifting all nodes together changes nothing. With polarity 1 and slopes 2, 1, 0.5 and 0 by
    // vgs, vds, vbs and ves, gate' gets 2, the drain end 1, the body 0.5 and the source end -3.5.
    // The temperature slope takes no polarity. The value keeps its oriented sign; callers that
    // want a terminal current or charge multiply by polarity themselves.
    NodalDual nodal = x.value;
    auto& by = nodal.partials;
    const Slot drain = reversed ? kSourcePrime : kDrainPrime;
    const Slot source = reversed ? kDrainPrime : kSourcePrime;
    const auto& slope = x.partials;
    by[kGatePrime] += polarity * slope[kByVgs];
    by[drain] += polarity * slope[kByVds];
    by[kBodyNode] += polarity * slope[kByVbs];
    by[kSubstrateNode] += polarity * slope[kByVes];
    by[source] -= polarity * (slope[kByVgs] + slope[kByVds] + slope[kByVbs] + slope[kByVes]);
    by[kTemperatureNode] += slope[kByTemperature];
    return nodal;
}

NodalDual Conductance(Real g, Slot a, Slot b, const std::array<Real, kSlotCount>& at) {
    // The product of plain numbers carries no slopes, so they are set by hand. They are assigned,
    // not added, so `a` and `b` must be different slots.
    NodalDual current = g * (at[a] - at[b]);
    current.partials[a] = g;
    current.partials[b] = -g;
    return current;
}

/// The gate electrode's resistance, and for `rgatemod` 2 and 3 that which the channel's charge
/// reflects into the gate.
template <class Add>
void AddGateResistance(const B3soiInstance& fet, const B3soiChannel& c, const DeviceTemperature& t,
                       bool reversed, const Add& add, const std::array<Real, kSlotCount>& at) {
    const int mode = fet.rgatemod;
    if (mode == 0) return;
    const B3soiSizeParams& p = *fet.params;
    const Real electrode = fet.values.gGateElectrode;
    if (mode == 1)
        return add(kGateNode, kGatePrime, Conductance(electrode, kGateNode, kGatePrime, at));
    // Both terms of the reflected conductance follow the channel: one its current, the other its
    // mobility times the thermal voltage. Their slopes are kept, so the gate branch also gets
    // entries for drain', body, substrate and temperature.
    const BiasDual beta = c.ueff * p.cox * c.width / p.leff;
    BiasDual reflected = p.xrcrg1 * (c.ids + p.xrcrg2 * OfTemperature(t.vtm) * beta);
    const Slot outer = mode == 2 ? kGateNode : kMidGate;
    // Mode 2 has no node between the two resistances, so they merge into one series conductance: 3
    // and 6 give 3 * 6 / 9 = 2. Mode 3 stamps the electrode separately, up to the middle node.
    if (mode == 2) reflected = electrode * reflected / (electrode + reflected);
    if (mode == 3) add(kGateNode, kMidGate, Conductance(electrode, kGateNode, kMidGate, at));
    // No outer polarity here, unlike for currents: a conductance has the same sign in both channel
    // types.
    const NodalDual conductance = ToNodes(reflected, reversed, p.polarity);
    // Product rule by hand: multiplying by a plain voltage difference yields only the part due to
    // the changing conductance. The conductance itself is then added at both ends, with += because
    // gate' already holds a slope from the first part.
    NodalDual current = conductance * (at[outer] - at[kGatePrime]);
    current.partials[outer] += conductance.value;
    current.partials[kGatePrime] -= conductance.value;
    add(outer, kGatePrime, current);
}

/// The charges on each node, from those of the channel's frame and those that keep to the
/// netlist's ends: the gate's edges over drain, source and substrate, and the substrate under drain
/// and source.
void CollectCharges(const B3soiInstance& fet, const B3soiCharges& q, bool reversed,
                    const std::array<Real, kSlotCount>& at, std::vector<B3soiCharge>& charges) {
    const B3soiSizeParams& p = *fet.params;
    const Real polarity = p.polarity;
    const auto real = [&](const BiasDual& x) { return polarity * ToNodes(x, reversed, polarity); };
    const auto v = [&](Slot slot) { return NodalDual::Variable(at[slot], slot); };

    // With `rgatemod` 3 the overlap and edge charges sit on the middle node, outside the reflected
    // resistance; otherwise they join the charge of gate'.
    const Slot edge = fet.rgatemod == 3 ? kMidGate : kGatePrime;
    const B3soiInstanceValues& values = fet.values;
    const bsim::Overlap drainOverlap{values.cgdo, p.drainDiodeWidthCV * p.cgdl, p.ckappa};
    const bsim::Overlap sourceOverlap{values.cgso, p.sourceDiodeWidthCV * p.cgsl, p.ckappa};
    // The overlap model works on the oriented voltage, so polarity goes in with the voltage and
    // comes out again with the charge. These charges follow the netlist's ends and are not swapped
    // when the device runs backwards.
    const NodalDual qgdo = polarity * drainOverlap.Charge(polarity * (v(edge) - v(kDrainPrime)));
    const NodalDual qgso = polarity * sourceOverlap.Charge(polarity * (v(edge) - v(kSourcePrime)));
    const NodalDual qgeo = p.cgeoCV * (v(edge) - v(kSubstrateNode));
    const bool linear = p.csdminDerived == 0;
    const auto substrate = [&](Slot end, const SubstrateCapacitance& side, Real box,
                               Real sidewall) {
        // The box part is either a plain capacitance or bias-dependent, as `csdminDerived` is zero
        // or not; the sidewall part is linear in both cases.
        const NodalDual over = v(end) - v(kSubstrateNode);
        return (linear ? box * over : SubstrateCharge(over, side, p.substrateTransition)) +
               sidewall * over;
    };
    const NodalDual qse = substrate(kSourcePrime, values.sourceSubstrate,
                                    values.sourceBoxCapacitance, values.sourceSidewall);
    const NodalDual qde = substrate(kDrainPrime, values.drainSubstrate, values.drainBoxCapacitance,
                                    values.drainSidewall);

    const NodalDual edges = qgdo + qgso + qgeo;
    NodalDual gate = real(q.gate);
    if (fet.rgatemod == 3) {
        // Kept apart from the gate' charge, which then leaves the edges out, so that they are
        // counted once.
        charges.push_back({kMidGate, kMidGateCharge, edges});
    } else {
        gate = gate + edges;
    }
    // A film depleted through has no body node: what its body holds, source' holds.
    if (fet.soimod != 2) charges.push_back({kBodyNode, kBodyCharge, real(q.body)});
    charges.push_back({kGatePrime, kGateCharge, gate});
    // Source' gets no entry of its own, because the image of each electrical charge falls there.
    // The overlap with the source, counted on the gate side, thus appears on source' with the
    // opposite sign, while `qde` cancels between drain' and substrate. When reversed, the
    // netlist's drain holds what the model calls the source charge.
    charges.push_back(
        {kDrainPrime, kDrainCharge, real(reversed ? q.Source() : q.drain) + qde - qgdo});
    charges.push_back({kSubstrateNode, kSubstrateCharge, real(q.substrate) - qgeo - qse - qde});
    if (fet.IsSelfHeating()) {
        // Heat capacity times temperature rise, treated as a charge whose current is the heat
        // flow; its image is on the ambient.
        charges.push_back({kTemperatureNode, kThermalCharge, p.cth * v(kTemperatureNode)});
    }
}

}  // namespace

void B3soiStamp::Setup(Circuit& circuit, const B3soiNodes& n) {
    // The order must match `Slot`, since slots index this array directly. The last entry is
    // ground, standing for the ambient.
    nodes_ = {n.drain,       n.gate,       n.source,      n.substrate, n.bodyContact, n.body,
              n.temperature, n.drainPrime, n.sourcePrime, n.gatePrime, n.midGate,     kGround};
    for (int row = 0; row < kSlotCount; ++row) {
        for (int column = 0; column < kSlotCount; ++column) {
            entries_[row][column] = circuit.GetMatrixElement(nodes_[row], nodes_[column]);
        }
    }
    debugNodes_ = n.debug;
    for (int i = 0; i < kDebugNodeCount; ++i) {
        // Elements are fetched only for debug nodes that exist; the other pointers stay null, so
        // each loop that uses them repeats this test.
        if (debugNodes_[i] != kGround) {
            debugEntries_[i] = circuit.GetMatrixElement(debugNodes_[i], debugNodes_[i]);
        }
    }
}

void B3soiStamp::ShowDebug(Circuit& circuit,
                           const std::array<Real, kDebugNodeCount>& values) const {
    for (int i = 0; i < kDebugNodeCount; ++i) {
        if (debugNodes_[i] == kGround) continue;
        // One on the diagonal and the value on the right-hand side solve to a voltage equal to the
        // value. The right-hand side is assigned, not added to, which works because no other
        // branch is stamped on this node.
        debugEntries_[i]->real += 1;
        circuit.rhs[debugNodes_[i]] = values[i];
    }
}

void B3soiStamp::AcLoad(const Circuit& circuit, const B3soiOperatingPoint& point) const {
    for (const B3soiBranch& branch : point.branches) {
        // The current of a charge holds slopes that belong to the time integration. The charges
        // below supply that part as omega times their slopes, so taking both would count it twice.
        if (branch.capacitive) continue;
        for (int k = 0; k < kSlotCount; ++k) {
            const Real slope = branch.current.partials[k];
            entries_[branch.from][k]->real += slope;
            entries_[branch.to][k]->real -= slope;
        }
    }
    for (const B3soiCharge& charge : point.charges) {
        for (int k = 0; k < kSlotCount; ++k) {
            // A slope of 1e-15 at an omega of 1e9 gives 1e-6, added at the charge's node and
            // subtracted at its image. The charges are those of the last full load, so that load
            // must have collected them.
            const Real susceptance = circuit.omega * charge.charge.partials[k];
            entries_[charge.node][k]->imag += susceptance;
            entries_[charge.Image()][k]->imag -= susceptance;
        }
    }
    // A debug node is its own equation, of which nothing else takes part.
    for (int i = 0; i < kDebugNodeCount; ++i) {
        if (debugNodes_[i] != kGround) debugEntries_[i]->real += 1;
    }
}

bool B3soiConverged(const Circuit& circuit, const B3soiStamp& stamp,
                    const B3soiOperatingPoint& point) {
    const TaskOptions& options = circuit.options;
    const auto holds = [&](const NodalDual& current, bool atEdge) {
        Real predicted = current.value;
        for (int k = 0; k < kSlotCount; ++k) {
            // Extends the linearised current from the voltages of its evaluation to the new
            // solution, which `rhs` holds at this point.
            predicted += current.partials[k] * (circuit.rhs[stamp.NodeOf(Slot(k))] - point.at[k]);
        }
        const Real tolerance =
            options.reltol * std::max(std::abs(predicted), std::abs(current.value)) +
            options.abstol;
        const Real change = std::abs(predicted - current.value);
        // With a tolerance of exactly zero, an unchanged current passes only the form that allows
        // equality.
        return atEdge ? change <= tolerance : change < tolerance;
    };
    // The branch between drain and drain' enters the two sums with opposite signs and cancels,
    // leaving the current of the device proper.
    return holds(point.into[kDrainPrime] + point.into[kDrainNode], false) &&
           holds(point.into[kBodyNode], true);
}

void B3soiStamp::Add(Circuit& circuit, Slot from, Slot to, const NodalDual& current,
                     const std::array<Real, kSlotCount>& at,
                     std::array<NodalDual, kSlotCount>& into) const {
    // The right-hand side takes the current less what the matrix already accounts for at `at`. A
    // current of 5 with slope 4 at 2 V leaves 5 - 8 = -3. For a plain conductance the rest is
    // zero.
    Real offset = current.value;
    for (int k = 0; k < kSlotCount; ++k) {
        const Real slope = current.partials[k];
        if (slope == 0) continue;
        entries_[from][k]->real += slope;
        entries_[to][k]->real -= slope;
        offset -= slope * at[k];
    }
    circuit.rhs[nodes_[from]] -= offset;
    circuit.rhs[nodes_[to]] += offset;
    // Accumulates, so the caller must clear `into` before the first branch of a load.
    into[from] = into[from] + current;
    into[to] = into[to] - current;
}

namespace {

/// The voltages of the state vector that the bypass compares, with the tests that apply to them.
struct Compared {
    int state;
    bool applies;
};

/// Whether the iterate has moved so little from the last evaluation that its linearisation holds.
bool MayKeep(const Circuit& circuit, const B3soiInstance& fet, const B3soiStamp& stamp,
             const B3soiOperatingPoint& point, std::span<const Real> old) {
    const TaskOptions& options = circuit.options;
    // The bias move has already written the new voltages here, which is why `old` has to be a copy
    // taken earlier.
    const std::span<const Real> now = circuit.state0.subspan(fet.stateSlot);
    const auto tolerance = [&](Real a, Real b, Real absolute) {
        return options.reltol * std::max(std::abs(a), std::abs(b)) + absolute;
    };
    const bool bodied = fet.soimod != 2;
    const bool tied = fet.bodyTie == BodyTie::Resistor;
    const Compared voltages[] = {{kVbs, bodied},
                                 {kVbd, bodied},
                                 {kVgs, true},
                                 {kVes, true},
                                 {kVps, tied},
                                 {kVges, fet.rgatemod > 1},
                                 {kVgms, fet.rgatemod == 3},
                                 {kVds, true}};
    for (const auto& [state, applies] : voltages) {
        if (!applies) continue;
        const Real change = std::abs(now[state] - old[state]);
        // Written as a negated comparison so that a NaN fails the test and forces a full
        // evaluation.
        if (!(change < tolerance(now[state], old[state], options.vntol))) return false;
    }
    if (fet.nodes.temperature != kGround) {
        const Real rise = now[kTemperatureRise];
        const Real was = old[kTemperatureRise];
        // The temperature rise has a much wider absolute margin than the voltages: a `vntol` of
        // 1e-6 allows 0.01 besides the relative part.
        if (!(std::abs(rise - was) < tolerance(rise, was, 1e4 * options.vntol))) return false;
    }
    const auto holds = [&](const NodalDual& current) {
        Real predicted = current.value;
        for (int k = 0; k < kSlotCount; ++k) {
            // Reads `rhsOld`, the last solution, because `rhs` is being assembled while devices
            // load.
            predicted +=
                current.partials[k] * (circuit.rhsOld[stamp.NodeOf(Slot(k))] - point.at[k]);
        }
        return std::abs(predicted - current.value) <
               tolerance(predicted, current.value, options.abstol);
    };
    return holds(point.into[kDrainPrime] + point.into[kDrainNode]) &&
           (!bodied || holds(point.into[kBodyNode]));
}

}  // namespace

void LoadB3soi(Circuit& circuit, B3soiInstance& fet, const B3soiStamp& stamp,
               B3soiOperatingPoint& point) {
    const B3soiSizeParams& p = *fet.params;
    const Real polarity = p.polarity;
    std::array<Real, kMidGateVoltage + 1> old{};
    const std::span<Real> stored = circuit.state0.subspan(fet.stateSlot, old.size());
    // Must come before the bias move, which replaces these voltages; a bypassed load puts them
    // back.
    std::copy(stored.begin(), stored.end(), old.begin());
    bool limited = false;
    const B3soiBias bias = MoveB3soiBias(circuit, fet, limited);
    // A limited bias is not the one the solver found, so the iteration may not end on it.
    if (limited) circuit.NotConverged(fet);

    const bool ordinary = circuit.init == Init::Float || (circuit.init == Init::Fix && !fet.off);
    // Without branches there has been no full load yet, and nothing to replay.
    point.bypassed = !point.branches.empty() && ordinary && !limited && MayBypass(circuit) &&
                     MayKeep(circuit, fet, stamp, point, old);
    if (point.bypassed) {
        // Restoring the voltages of the last evaluation keeps small moves from adding up
        // unnoticed. With a tolerance of 1 mV and steps of 0.4 mV, the third step is compared as
        // 1.2 mV and forces a new evaluation.
        std::copy(old.begin(), old.end(), stored.begin());
        point.into = {};
        for (const B3soiBranch& branch : point.branches) {
            stamp.Add(circuit, branch.from, branch.to, branch.current, point.at, point.into);
        }
        if (fet.debug != 0) stamp.ShowDebug(circuit, point.debug);
        return;
    }

    const bool selfHeating = fet.IsSelfHeating();
    const DeviceTemperature t =
        TemperatureOf(p, circuit.temp, bias.temperatureRise, selfHeating, fet.values.phi);
    // Only self-heating makes these two depend on the iterate; otherwise the instance keeps the
    // values it has.
    if (selfHeating) {
        fet.values.vtm = t.vtm.value;
        fet.values.ni = t.ni.value;
    }
    const OrientedBias oriented = Oriented(bias, p);
    const OrientedDuals duals = DualsOf(oriented);
    const bool reversed = bias.IsReversed();
    point.reversed = reversed;
    point.channel = ChannelOf(p, duals, t, fet.soimod, fet.nbc, fet.nseg, fet.values.phi);
    point.body =
        BodyCurrentsOf(p, duals, point.channel, t, oriented, fet.soimod, fet.bjtoff != 0, fet.nseg);
    point.gate = GateCurrentsOf(p, duals, point.channel, t, fet.soimod, fet.nseg, fet.values.phi);
    point.iii = ImpactIonisationOf(p, duals, point.channel, point.body, t, fet.soimod);
    // Until the charges say otherwise, the inversion layer holds the overdrive on the oxide.
    point.qinv = -(p.cox * p.weffCV / fet.nseg * p.leffCV * point.channel.vgsteff.value);
    const B3soiChannel& c = point.channel;
    const B3soiBodyCurrents& b = point.body;
    const B3soiGateCurrents& g = point.gate;

    // The node voltages of this evaluation, from which the stamps extrapolate.
    const B3soiNodeVoltages& v = bias.nodes;
    std::array<Real, kSlotCount> at{};
    at[kGatePrime] = v.gatePrime;
    at[kDrainPrime] = v.drainPrime;
    at[kSourcePrime] = v.sourcePrime;
    at[kSubstrateNode] = v.substrate;
    at[kBodyContactNode] = v.bodyContact;
    // Rebuilt from the `vbs` that the model is evaluated with, so that slopes and voltages belong
    // together. For polarity -1, source' at 1 V and `vbs` 0.3 put the body at 0.7 V. The ambient
    // is not set and stays zero.
    at[kBodyNode] = v.sourcePrime + polarity * bias.vbs;
    at[kTemperatureNode] = bias.temperatureRise;
    at[kGateNode] = v.gate;
    at[kMidGate] = v.midGate;
    at[kDrainNode] = circuit.rhsOld[stamp.NodeOf(kDrainNode)];
    at[kSourceNode] = circuit.rhsOld[stamp.NodeOf(kSourceNode)];

    point.at = at;
    auto& into = point.into;
    into = {};
    point.branches.clear();
    // Stamps and records in one step, so a bypass can replay exactly what was stamped and the
    // small-signal load can read it.
    const auto add = [&](Slot from, Slot to, const NodalDual& current, bool capacitive = false) {
        stamp.Add(circuit, from, to, current, at, into);
        point.branches.push_back({from, to, current, capacitive});
    };
    // The same swap as in `ToNodes`; the ends of a branch and its slopes must agree on which node
    // is the drain.
    const Slot drain = reversed ? kSourcePrime : kDrainPrime;
    const Slot source = reversed ? kDrainPrime : kSourcePrime;
    // Terminal currents flow the other way in a p-channel device.
    const auto real = [&](const BiasDual& x) { return polarity * ToNodes(x, reversed, polarity); };
    add(drain, source, real(c.ids + b.icBjt));
    add(kBodyNode, source, real(b.ibs - b.gisl));
    // Gate-induced leakage and impact ionisation run from the drain into the body, against the
    // junction current, hence the minus signs.
    add(kBodyNode, drain, real(b.ibd - b.gidl - point.iii));
    add(kGatePrime, kBodyNode, real(g.body));
    add(kGatePrime, source, real(g.channelSource + g.overlapSource));
    add(kGatePrime, drain, real(g.channelDrain + g.overlapDrain));

    if (fet.bodyTie == BodyTie::Resistor) {
        const Real external = fet.values.externalBodyResistance;
        // Resistances of 50 and 150 give 1/200; an intrinsic one below 0.001 is dropped, so 0 and
        // 200 also give 1/200. If neither exceeds the limit the conductance is 1000, which avoids
        // dividing by zero.
        const Real g = p.rbodyIntrinsic >= 0.001 ? 1 / (p.rbodyIntrinsic + external)
                       : external > 0.001        ? 1 / external
                                                 : 1000;
        add(kBodyNode, kBodyContactNode, Conductance(g, kBodyNode, kBodyContactNode, at));
    }
    // A tiny path that leaves gate' and body connected when their other currents have no slope: a
    // `gmin` of 1e-12 becomes 1e-18.
    const Real gmin = 1e-6 * circuit.options.gmin;
    add(kGatePrime, kDrainPrime, Conductance(gmin, kGatePrime, kDrainPrime, at));
    if (fet.soimod != 2)
        add(kBodyNode, kSourcePrime, Conductance(gmin, kBodyNode, kSourcePrime, at));
    add(kDrainNode, kDrainPrime,
        Conductance(fet.values.drainConductance, kDrainNode, kDrainPrime, at));
    add(kSourceNode, kSourcePrime,
        Conductance(fet.values.sourceConductance, kSourceNode, kSourcePrime, at));

    AddGateResistance(fet, c, t, reversed, add, at);

    // The channel heats the device, which passes the heat on through its thermal resistance.
    const BiasDual power = c.ids * duals.vds;
    point.power = power.value;
    // At rest the two heat flows balance, so the rise is power times `rth`: 0.002 with 1000 gives
    // 2. Power is a product of two oriented quantities and takes no outer polarity.
    if (selfHeating) {
        add(kAmbient, kTemperatureNode, ToNodes(power, reversed, polarity));
        add(kTemperatureNode, kAmbient, Conductance(1 / p.rth, kTemperatureNode, kAmbient, at));
    }

    // A negative debug shows the charges at the operating point too, but never loads them.
    point.charges.clear();
    B3soiCharges q;
    if (circuit.NeedsCharges() || fet.debug < 0) {
        q = ChargesOf(fet, duals, c, b, t, oriented);
        // Replaced only when the charge model supplies an inversion charge; otherwise the estimate
        // made before the stamps stands.
        if (q.modelled) point.qinv = q.inversion;
        CollectCharges(fet, q, reversed, at, point.charges);
    }
    if (circuit.NeedsCharges() && fet.debug >= 0) {
        for (const B3soiCharge& charge : point.charges) {
            // The charge's own state offset, not its place in the list, selects its history, so
            // the list may differ in length between modes.
            const NodalDual current =
                ChargeCurrent(circuit, fet.stateSlot + charge.state, charge.charge);
            add(charge.node, charge.Image(), current, true);
        }
    }

    if (fet.debug == 0) return;
    // Shows magnitudes only: the sign is lost, and a current of zero appears as 1e-14.
    const auto shown = [](const BiasDual& x) { return std::abs(x.value) + 1e-14; };
    const auto& byBias = g.body.partials;
    // The order must match `kDebugNodeNames`. The slopes of the gate current are by oriented bias,
    // not by node. The body contact's sum is negated to show the current from body to contact,
    // which is zero unless the tie is a resistor.
    point.debug = {c.vbseff.value,
                   shown(c.ids),
                   shown(b.icBjt),
                   shown(b.ibs),
                   shown(b.ibd),
                   shown(point.iii),
                   g.body.value,
                   byBias[kByVgs],
                   byBias[kByVds],
                   byBias[kByVbs],
                   b.gidl.value,
                   b.itun.value,
                   -into[kBodyContactNode].value,
                   q.cbb,
                   q.cbd,
                   q.cbg,
                   q.qbf,
                   q.qjs,
                   q.qjd};
    stamp.ShowDebug(circuit, point.debug);
}

}  // namespace vorna::VORNA_SOLVER::b3soi
