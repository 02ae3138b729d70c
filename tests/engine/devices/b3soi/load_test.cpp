/*
 * Loads one device at chosen node voltages and compares the currents, charges and matrix entries
 * it stamps with independent answers: central differences, the mirrored polarity, or a formula
 * worked by hand. Prepare builds the circuit with the one device, and LoadAt then writes the
 * voltages into rhsOld, repeats the load until no limiting is left and hands back a copy of the
 * operating point. The point kept in `last` is shared by successive loads, so each one starts from
 * where the previous one ended. A test that needs a second device calls Renew before it calls
 * Prepare again.
 */
#include "engine/devices/b3soi/load.h"

#include "tests/engine/devices/b3soi/b3soi_fixture.h"

namespace vorna::normal {
namespace {

using b3soi::B3soiOperatingPoint;
using b3soi::B3soiStamp;
using b3soi::kSlotCount;

/// One device with every node of its own, loaded at chosen node voltages.
class B3soiLoadTest : public B3soiCircuit {
protected:
    // The order matters: SetUp gives the instance its node numbers, and stamp.Setup reads those
    // numbers. The seven outer names are given in the order that LoadAt and SlopeByNode use for
    // their arrays, so a change here must be made in both.
    void Prepare(Params model, Params instance = {}) {
        // Without this reset a second Prepare in one test would start the new device from the
        // operating point of the old one.
        last = {};
        fet = AddInstance(AddModel(model), {"d", "g", "s", "e", "p", "b", "t"}, instance);
        SetUp();
        circuit.Allocate();
        stamp.Setup(circuit, Instance(fet).nodes);
        circuit.init = Init::Float;
    }

    /// At these voltages of d, g, s, e, p, b and t, from which the last load did not step.
    B3soiOperatingPoint LoadAt(const std::array<Real, 7>& voltages) {
        // Only these outer nodes are written. An inner node keeps what rhsOld already holds, which
        // lets a test choose its voltage before the call. Find is dereferenced unchecked, so the
        // names must be those Prepare gave.
        const char* names[] = {"d", "g", "s", "e", "p", "b", "t"};
        for (int i = 0; i < 7; ++i) circuit.rhsOld[*circuit.nodes.Find(names[i])] = voltages[i];
        // A count of 1 forces the first pass; the 0 left by an earlier call would end the loop
        // before it loaded anything.
        circuit.nonConvergedCount = 1;
        // Limiting lets a junction or gate voltage move only part of the way in one load and
        // counts the device as not converged. rhsOld stays fixed while `last` advances, so the
        // passes close in on the requested voltages and stop at the first one that limits nothing.
        for (int settle = 0; settle < 50 && circuit.nonConvergedCount > 0; ++settle) {
            // Matrix and right-hand side are emptied before each pass, so that afterwards they
            // hold the stamps of the final pass alone; the bypass and debug tests read them
            // directly.
            circuit.matrix.Clear();
            std::fill(circuit.rhs.begin(), circuit.rhs.end(), 0);
            circuit.nonConvergedCount = 0;
            b3soi::LoadB3soi(circuit, Instance(fet), stamp, last);
        }
        EXPECT_EQ(circuit.nonConvergedCount, 0) << "the bias is still limited";
        return last;
    }

    /// Loaded `step` above and below `voltages` at one node.
    struct Neighbours {
        B3soiOperatingPoint up;
        B3soiOperatingPoint down;
    };
    // The initialiser list is evaluated left to right, so `up` is loaded first and `last` ends at
    // the lower point. With 1.2 V at the node and a step of 1e-6 the two loads are at 1.200001 V
    // and 1.199999 V.
    Neighbours AroundNode(const std::array<Real, 7>& voltages, int node, Real step) {
        std::array<Real, 7> above = voltages;
        std::array<Real, 7> below = voltages;
        above[node] += step;
        below[node] -= step;
        return {LoadAt(above), LoadAt(below)};
    }

    /// The stamped slope by the voltage of a node; where there is no series resistance, two
    /// slots are one node.
    template <class Value>
    Real SlopeByNode(const Value& value, int node) const {
        const char* names[] = {"d", "g", "s", "e", "p", "b", "t"};
        const Node number = *circuit.nodes.Find(names[node]);
        // A partial belongs to a slot, but a voltage belongs to a node. With rsh 0 the outer and
        // inner drain slots carry the same node number, so moving d moves both and their partials
        // must be added to match a difference quotient.
        Real slope = 0;
        for (int other = 0; other < kSlotCount; ++other) {
            if (stamp.NodeOf(b3soi::Slot(other)) == number) slope += value.partials[other];
        }
        return slope;
    }

    // Index into the circuit's instances, valid until the next Renew; Instance(fet) is looked up
    // again at each use.
    int fet = 0;
    B3soiStamp stamp;
    B3soiOperatingPoint last;  ///< of the last load, as a device keeps it
};

// The parameter is the soimod of the card, so each TEST_P below runs once for each kind of film.
class B3soiFilmTest : public B3soiLoadTest, public testing::WithParamInterface<int> {};

TEST_P(B3soiFilmTest, StampsTheSlopesOfItsCurrentsAndKeepsTheirSumAtZero) {
    // Self-heating, tunnelling through the oxide and ionisation are switched on together, so that
    // their currents, and the slopes of these by the temperature node, take part in the sum and in
    // the comparison.
    Prepare({{"soimod", static_cast<Real>(GetParam())},
             {"shmod", 1},
             {"rth0", 1e-3},
             {"isdif", 1e-6},
             {"agidl", 1e-9},
             {"bgidl", 1e9},
             {"rbody", 100},
             {"igbmod", 1},
             {"igcmod", 1},
             {"alpha0", 1e-3},
             {"beta2", 0.5},
             {"dwg", -5e-8},
             {"dwb", -5e-8},
             {"tox", 2e-9}},
            {{"l", 1e-6}, {"w", 2e-6}});
    // Each row is d, g, s, e, p, b, t. The second has the source 1.5 V above the drain, which
    // exercises the exchange of drain and source; the third has a low gate and a negative
    // substrate. The last column heats the device by a different amount in each row.
    const std::array<Real, 7> biases[] = {{1.5, 1.2, 0, 0, 0.1, 0.3, 1},
                                          {0, 1.2, 1.5, 0.2, 0.1, 0.3, 2},
                                          {0.5, 0.3, 0, -1, 0, -0.2, 0.5}};
    for (const auto& voltages : biases) {
        const B3soiOperatingPoint point = LoadAt(voltages);
        Real sum = 0;
        // Two loops are needed to step over the temperature slot, and the second stops before the
        // ambient slot: these carry heat, which has no place in a sum of currents.
        for (int slot = 0; slot < b3soi::kTemperatureNode; ++slot) sum += point.into[slot].value;
        for (int slot = b3soi::kDrainPrime; slot < b3soi::kAmbient; ++slot) {
            sum += point.into[slot].value;
        }
        EXPECT_NEAR(sum, 0, 1e-15) << "the terminal currents sum to zero";

        // Every slope is that of the currents between two neighbouring points.
        const Real step = 1e-6;
        for (int node = 0; node < 7; ++node) {
            const auto [up, down] = AroundNode(voltages, node, step);
            for (const int slot : {b3soi::kDrainPrime, b3soi::kBodyNode, b3soi::kTemperatureNode,
                                   b3soi::kGatePrime}) {
                // The two loads lie 2e-6 V apart. A central difference errs only in the second
                // order of the step, which leaves room for the relative tolerance of 1e-4.
                const Real slope = (up.into[slot].value - down.into[slot].value) / (2 * step);
                const Real stamped = SlopeByNode(point.into[slot], node);
                // The absolute term serves slopes at or near zero, where a relative bound would
                // shrink to nothing. For a slope of 1e-4 the allowance is 1e-8 + 1e-12.
                EXPECT_NEAR(stamped, slope, 1e-4 * std::abs(slope) + 1e-12)
                    << "slot " << slot << " by node " << node << " at " << voltages[0];
            }
        }
    }
}

TEST_P(B3soiFilmTest, HoldsChargesWhoseSlopesAreItsCapacitances) {
    Prepare(
        {{"soimod", static_cast<Real>(GetParam())},
         {"shmod", 1},
         {"rth0", 1e-3},
         {"isdif", 1e-6},
         {"nsub", 1e16},
         {"cgdl", 1e-10},
         {"cgsl", 2e-10},
         {"cgeo", 1e-10}},
        {{"l", 1e-6}, {"w", 2e-6}, {"ad", 2e-12}, {"as", 3e-12}, {"pd", 6e-6}, {"agbcp", 1e-13}});
    // Set after Prepare and before the first load, since the load looks at the mode when it
    // decides whether to work out charges.
    circuit.mode = Mode::Transient;
    // Forward and reversed, in accumulation, depletion and inversion, the substrate in each
    // region, and a drain junction beyond the knee of its capacitance.
    const std::array<Real, 7> biases[] = {{1.5, 1.2, 0, 0, 0.1, 0.3, 1},
                                          {0, 1.2, 1.5, 0.2, 0.1, 0.3, 2},
                                          {0.5, 0.3, 0, -1, 0, -0.2, 0.5},
                                          {0.2, -1, 0, 3, 0, 0.1, 0},
                                          {-0.2, 0.7, 0.4, -3, 0, 0.5, 0}};
    for (const auto& voltages : biases) {
        const B3soiOperatingPoint point = LoadAt(voltages);
        // An empty list would let the loop over the charges pass without comparing anything.
        ASSERT_FALSE(point.charges.empty());
        const Real step = 1e-6;
        for (int node = 0; node < 7; ++node) {
            const auto [up, down] = AroundNode(voltages, node, step);
            // The same index is used in all three points, which relies on a device listing its
            // charges in the same order at each bias.
            for (size_t i = 0; i < point.charges.size(); ++i) {
                const Real slope =
                    (up.charges[i].charge.value - down.charges[i].charge.value) / (2 * step);
                const Real stamped = SlopeByNode(point.charges[i].charge, node);
                // The floor is far lower than for currents because capacitances are small: the
                // oxide over 1 µm by 2 µm at 3.45e-3 F/m² has about 6.9e-15 F, and a floor of
                // 1e-12 would accept any slope.
                EXPECT_NEAR(stamped, slope, 1e-4 * std::abs(slope) + 1e-20)
                    << "charge on slot " << point.charges[i].node << " by node " << node << " at "
                    << voltages[0] << ", " << voltages[1];
            }
        }
    }
}

/// Partly depleted, fully depleted with a body node, and fully depleted without.
INSTANTIATE_TEST_SUITE_P(, B3soiFilmTest, testing::Values(0, 1, 2));

TEST_F(B3soiLoadTest, PChannelCarriesTheNegatedCurrentsAtNegatedVoltages) {
    // A substrate doped apart from the channel couples to a fully depleted film through their
    // flat band, which must mirror too.
    for (const Real soimod : {0, 1, 2}) {
        Renew();
        // Both cards give u0, because a p-channel card has a default mobility of its own and the
        // currents would then differ in size as well as sign. vth0 changes sign between the cards,
        // as do the voltages.
        Prepare({{"soimod", soimod}, {"isdif", 1e-6}, {"vth0", 0.5}, {"u0", 0.05}});
        const B3soiOperatingPoint n = LoadAt({1.5, 1.2, 0, 0.5, 0, 0.2, 0});
        Renew();
        Prepare({{"soimod", soimod}, {"pmos", 1}, {"isdif", 1e-6}, {"vth0", -0.5}, {"u0", 0.05}});
        const B3soiOperatingPoint p = LoadAt({-1.5, -1.2, 0, -0.5, 0, -0.2, 0});
        // The tolerance is purely relative, so a slot with no current in the n-channel device must
        // have exactly none in the p-channel one.
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EXPECT_NEAR(p.into[slot].value, -n.into[slot].value,
                        1e-9 * std::abs(n.into[slot].value))
                << slot << " soimod " << soimod;
        }
        // Guards against a trivial pass: two devices that carry no current would mirror each other
        // too.
        EXPECT_GT(n.into[b3soi::kDrainPrime].value, 1e-5);
    }
}

TEST_F(B3soiLoadTest, TunnelsThroughTheGateOxideOnlyWhenAsked) {
    Prepare({{"tox", 2e-9}});
    // The comparison is exact: with igbmod and igcmod left out, nothing at all may be added to the
    // gate, not even a tiny leakage.
    EXPECT_EQ(LoadAt({1, 1.5, 0, 0, 0, 0, 0}).into[b3soi::kGatePrime].value, 0);
    Renew();
    Prepare({{"tox", 2e-9}, {"igbmod", 1}, {"igcmod", 1}});
    const B3soiOperatingPoint point = LoadAt({1, 1.5, 0, 0, 0, 0, 0});
    EXPECT_GT(point.into[b3soi::kGatePrime].value, 0) << "electrons leave the gate";
    EXPECT_GT(point.gate.body.value, 0);
    // The gate stands 1.5 V above the source but only 0.5 V above the drain, so the source's share
    // of the tunnelling current must be the larger.
    EXPECT_GT(point.gate.channelSource.value, point.gate.channelDrain.value)
        << "the source end is the more strongly inverted";
}

TEST_F(B3soiLoadTest, ReachesTheGateThroughItsResistances) {
    for (const int mode : {1, 2, 3}) {
        Renew();
        Prepare({{"rshg", 10}}, {{"rgatemod", mode}, {"l", 1e-6}, {"w", 10e-6}});
        const b3soi::B3soiNodes& nodes = Instance(fet).nodes;
        // LoadAt leaves these inner nodes alone, so they have to be set here, after Prepare has
        // numbered them. They fix the drops along the gate: 0.1 V from g to gatePrime and 0.05 V
        // from g to midGate.
        circuit.rhsOld[nodes.gatePrime] = 1.4;
        circuit.rhsOld[nodes.midGate] = 1.45;
        const B3soiOperatingPoint point = LoadAt({1, 1.5, 0, 0, 0, 0, 0});
        // rshg (xgw + Weff / 3) / L, with no gate fingers of its own.
        const Real electrode = 1 / (10 * 10e-6 / 3 / 1e-6);
        // The electrode has 10 (10e-6 / 3) / 1e-6 = 33.3 ohms, a conductance of 0.03 S. Mode 1
        // therefore draws 0.03 × 0.1 = 3 mA, mode 3 draws 0.03 × 0.05 = 1.5 mA as its electrode
        // ends at midGate, and mode 2 must stay between 0 and 3 mA.
        const Real into = point.into[b3soi::kGateNode].value;
        if (mode == 1) {
            EXPECT_NEAR(into, electrode * 0.1, 1e-12);
        } else if (mode == 2) {
            EXPECT_GT(into, 0);
            EXPECT_LT(into, electrode * 0.1) << "the reflected resistance is in series";
        } else {
            EXPECT_NEAR(into, electrode * 0.05, 1e-12);
        }
        EXPECT_NEAR(point.into[b3soi::kGateNode].value + point.into[b3soi::kMidGate].value +
                        point.into[b3soi::kGatePrime].value,
                    0, 1e-15)
            << "no gate current passes the oxide";
    }
}

TEST_F(B3soiLoadTest, KeepsItsLinearisationWhileTheIterateHardlyMoves) {
    Prepare({{"isdif", 1e-6}}, {{"debug", 1}});
    circuit.options.bypass = true;
    circuit.options.reltol = 1e-3;
    circuit.options.vntol = 1e-6;
    circuit.options.abstol = 1e-12;
    circuit.newtonIteration = 1;
    const B3soiOperatingPoint first = LoadAt({1.5, 1.2, 0, 0, 0, 0.1, 0});
    EXPECT_FALSE(first.bypassed) << "it settled from the start";
    // Reads the slope of the drain current by the gate voltage from the live matrix, so the value
    // has to be saved before the next load clears it.
    const auto stamped = [&] {
        return circuit.matrix
            .FindElement(stamp.NodeOf(b3soi::kDrainPrime), stamp.NodeOf(b3soi::kGatePrime))
            ->real;
    };
    const Real gm = stamped();
    // A move of 1 nV is far inside both vntol and reltol, so the load may reuse what it has.
    const B3soiOperatingPoint near = LoadAt({1.5 + 1e-9, 1.2, 0, 0, 0, 0.1, 0});
    EXPECT_TRUE(near.bypassed);
    // LoadAt has cleared the matrix in between, so equality shows that a bypassed load still
    // stamps its kept slopes rather than leaving the entries empty.
    EXPECT_EQ(stamped(), gm);
    EXPECT_EQ(near.into[b3soi::kDrainPrime].value, first.into[b3soi::kDrainPrime].value);
    // The gate moves by 0.1 V, while reltol of 1.3 V is only 1.3 mV, so the device has to be
    // evaluated afresh.
    const B3soiOperatingPoint far = LoadAt({1.5, 1.3, 0, 0, 0, 0.1, 0});
    EXPECT_FALSE(far.bypassed);
    EXPECT_NE(stamped(), gm);
}

TEST_F(B3soiLoadTest, ShowsItsQuantitiesAtTheDebugNodes) {
    Prepare({}, {{"debug", 1}});
    const B3soiOperatingPoint point = LoadAt({1.5, 1.2, 0, 0, 0, 0.1, 0});
    const auto shown = [&](const char* name) {
        return circuit.rhs[*circuit.nodes.Find(Instance(fet).name + "#" + name)];
    };
    // The shown currents are magnitudes raised by 1e-14, which keeps them above zero; Vbs below is
    // shown as it is, sign included.
    EXPECT_EQ(shown("Ids"), std::abs(point.channel.ids.value) + 1e-14);
    EXPECT_EQ(shown("Vbs"), point.channel.vbseff.value);
    EXPECT_EQ(shown("Ibs"), std::abs(point.body.ibs.value) + 1e-14);
    const Node ids = *circuit.nodes.Find(Instance(fet).name + "#Ids");
    // A debug node has an equation of its own with 1 on the diagonal, so solving it returns the
    // right-hand side as the node's voltage.
    EXPECT_EQ(circuit.matrix.FindElement(ids, ids)->real, 1);
}

/// The capacitance of a node's own charge by its own voltage.
Real SelfCapacitance(const B3soiOperatingPoint& point, b3soi::Slot node) {
    // Takes the partial of that one slot and, unlike SlopeByNode, adds no others that share the
    // node. A node without a charge yields 0, which fails the checks for a positive value below.
    for (const b3soi::B3soiCharge& charge : point.charges) {
        if (charge.node == node) return charge.charge.partials[node];
    }
    return 0;
}

TEST_F(B3soiLoadTest, FloatingBodyAndSubstrateKeepPositiveCapacitancesInEitherPolarity) {
    for (const Real polarity : {1.0, -1.0}) {
        Renew();
        // Polarity picks the flag, and it scales vth0 and the voltages as well, so both passes
        // visit mirrored biases. For -1 with vg 1, ve 4 and vb 0.3, d is at -1.8 V, g at -1 V, e
        // at -4 V and b at -0.3 V.
        Prepare({{polarity > 0 ? "nmos" : "pmos", 1},
                 {"vth0", 0.5 * polarity},
                 {"nsub", 1e16},
                 {"csdesw", 1e-11}},
                {{"l", 0.25e-6}, {"w", 1e-6}, {"ad", 1e-12}, {"as", 1e-12}});
        circuit.mode = Mode::Transient;
        // Off and on, with the body from reverse bias to beyond where the threshold stops falling,
        // and the substrate through all three regions of its capacitance.
        for (const Real vg : {0.0, 1.0}) {
            for (const Real vb : {-0.5, 0.0, 0.3, 0.6, 0.75, 0.85}) {
                for (const Real ve : {-4.0, 0.0, 4.0}) {
                    const B3soiOperatingPoint point = LoadAt(
                        {polarity * 1.8, polarity * vg, 0, polarity * ve, 0, polarity * vb, 0});
                    EXPECT_GT(SelfCapacitance(point, b3soi::kBodyNode), 0)
                        << polarity << " at " << vg << ", " << vb << ", " << ve;
                    EXPECT_GT(SelfCapacitance(point, b3soi::kSubstrateNode), 0)
                        << polarity << " at " << vg << ", " << vb << ", " << ve;
                }
            }
        }
    }
}

TEST_F(B3soiLoadTest, IonisesNearTheDrainInProportionToTheChannelCurrent) {
    // Without the gate's step the onset is vdsatii0; Vds - 0.9 V = 1 V over beta2 = 0.5 V.
    const Params card = {{"alpha0", 1e-3}, {"beta2", 0.5}, {"sii0", 0}, {"isdif", 1e-6}};
    Prepare(card);
    B3soiOperatingPoint point = LoadAt({1.9, 1.5, 0, 0, 0, 0, 0});
    // exp(1 / 0.5) = e² = 7.39, so the ionisation current is 7.39e-3 of the channel current.
    EXPECT_NEAR(point.iii.value / point.channel.ids.value, 1e-3 * std::exp(2.0), 1e-12);
    const Real holes = point.iii.value;
    // The holes generated in the body, less what the two junctions carry away, come out at the
    // body node; current into the device counts as positive, hence the minus sign.
    EXPECT_NEAR(point.into[b3soi::kBodyNode].value,
                -(holes - point.body.ibs.value - point.body.ibd.value), 1e-6 * holes)
        << "the holes leave through the body";

    Renew();
    // Here the exponential would give exp(1 / 0.05) = exp(20), about 4.9e8, so the limit on the
    // ratio is certain to act.
    Prepare({{"alpha0", 1}, {"beta2", 0.05}, {"sii0", 0}});
    point = LoadAt({1.9, 1.5, 0, 0, 0, 0, 0});
    EXPECT_NEAR(point.iii.value, 10 * point.channel.ids.value, 1e-9 * point.iii.value)
        << "the ratio stops at 10";
    // At the limit the ratio is constant, so the slope must be ten times that of the channel
    // current; a remnant of the exponential's own slope would mislead Newton's method.
    EXPECT_NEAR(point.iii.partials[b3soi::kByVds], 10 * point.channel.ids.partials[b3soi::kByVds],
                1e-9 * point.iii.value);

    // Two separate ways to have no ionisation: a zero alpha0, and a film with soimod 2 even though
    // alpha0 is given.
    for (const Params& off : {Params{{"alpha0", 0}}, Params{{"alpha0", 1e-3}, {"soimod", 2}}}) {
        Renew();
        Prepare(off);
        EXPECT_EQ(LoadAt({1.9, 1.5, 0, 0, 0, 0, 0}).iii.value, 0);
    }
}

}  // namespace
}  // namespace vorna::normal
