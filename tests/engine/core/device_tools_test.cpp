/*
 * Exercises the helpers that device models are built on: parameter tables, terminal lists, the
 * operating point printout, and the stamping, integration, prediction and step control of a
 * circuit's states. The first three need no circuit. The others start from a fixture with two
 * nodes and one reserved pair of states, write node voltages or past states by hand, and compare
 * the result with values that can be worked out on paper.
 */
#include <gmock/gmock.h>

#include "engine/api/run_control.h"
#include "engine/core/device/device.h"
#include "engine/core/device/integration.h"
#include "engine/core/device/nonlinear_stamp.h"
#include "engine/frontend/deck.h"

namespace vorna::normal {
namespace {

// The Binned fields accept size sensitivities under prefixed names, the others do not. The names
// are chosen to collide: "lint" is a parameter itself and also reads as the prefix l before "int".
struct SizedModel : ModelHead {
    Binned threshold;
    Real lint;
    Binned intercept;
    Given<int> mode;
};

// A string lists a parameter's aliases, separated by a space, and the number after the field is
// its default.
constexpr Param<SizedModel> kSizedParams[] = {
    {"vth0 vtho", &SizedModel::threshold, 0.7},
    {"lint", &SizedModel::lint},
    {"int", &SizedModel::intercept},
    {"mode", &SizedModel::mode, 2},
};

TEST(ParamTable, DefaultsAliasesAndSizeSensitivities) {
    const ParamTable<SizedModel> table(kSizedParams);
    RunLog log;
    SizedModel model{};
    table.ApplyDefaults(model);
    const auto set = [&](std::string_view name, Real number) {
        ParamValue value(number, log);
        return table.Set(model, name, value);
    };
    // The prefixes l, w and p work with either alias of the threshold.
    for (const char* name : {"lvth0", "wvtho", "pvth0", "lint"}) {
        EXPECT_EQ(set(name, 0.01), ParamStatus::Taken) << name;
    }
    // x is no prefix, mode is not Binned, and a prefix without a name matches nothing.
    for (const char* name : {"xvth0", "lmode", "l", ""}) {
        EXPECT_EQ(set(name, 1), ParamStatus::Unknown) << name;
    }

    // Each sensitivity of 0.01 is multiplied by its size term: 0.7 + 0.01 * (2 + 3 + 6) = 0.81.
    // Setting sensitivities does not mark the threshold itself as given.
    const SizedModel sized = table.AtSize(model, {.length = 2, .width = 3, .product = 6});
    EXPECT_DOUBLE_EQ(sized.threshold, 0.81);
    EXPECT_FALSE(sized.threshold.given);
    // Read as the length sensitivity of "int", lint would have made this 0.01 * 2 = 0.02.
    EXPECT_EQ(sized.intercept, 0) << "a name of its own comes before a sensitivity";
    EXPECT_EQ(sized.mode, 2);
}

TEST(TerminalNodes, ReadAsGivenAndAsGroundBeyondThroughMovesOfTheirRecords) {
    std::vector<InstanceHead> instances;
    for (const int count : {0, 2, 4, 5, 16}) {
        // The reference holds only for this pass, since the next emplace_back may move the
        // records; reading them back in a second loop checks that the nodes survive such moves.
        InstanceHead& instance = instances.emplace_back();
        for (int terminal = 0; terminal < count; ++terminal) {
            instance.node.Set(terminal, 100 * count + terminal);
        }
        instance.terminalCount = count;
    }
    for (const InstanceHead& instance : instances) {
        const int count = instance.terminalCount;
        SCOPED_TRACE(count);
        for (int terminal = 0; terminal < kMaxTerminals; ++terminal) {
            EXPECT_EQ(instance.node[terminal], terminal < count ? 100 * count + terminal : kGround);
        }
    }
}

TEST(OpTable, CentresItsCellsInBlocksOfFive) {
    OpTable table{OpTableKind::Diode, "Diodes", 6, {"Id:", "Req:"}};
    table.columns.assign(5, {"d1", "dmod", {1, 1}});
    // The sixth device opens a second block, whose cell is as wide as its 18-character model name:
    // "d6" gets (18 - 2) / 2 = 8 blanks before it, the 8-character current 5. Infinity prints as
    // an empty cell.
    table.columns.push_back({"d6", "a_rather_long_name", {123400, kInfinity}});
    const std::string text = FormatOpTable(table);
    EXPECT_THAT(text, testing::StartsWith(std::string(24, ' ') + "--- Diodes ---\n"));
    EXPECT_THAT(text, testing::EndsWith("\n\nName:          d6\n"
                                        "Model: a_rather_long_name\n"
                                        "Id:         1.23e+05\n"
                                        "Req:\n\n"));
}

class BareCircuit : public testing::Test {
protected:
    // States must be reserved before Allocate. The stamp is filled in here, once the circuit and
    // both nodes exist: its current runs from a to ground and depends on the voltages of a and b.
    BareCircuit() {
        stamp = {circuit, {a, kGround}, {{{a, kGround}, {b, kGround}}}};
        circuit.ReserveStates(2, a);
        circuit.Allocate();
    }

    // The circuit is built from the deck, log and control, and the nodes from the circuit, so the
    // order of these members matters.
    Deck deck;
    RunLog log;
    RunControl control;
    Circuit circuit{deck, {}, log, control};
    Node a = circuit.nodes.FindOrAdd("a");
    Node b = circuit.nodes.FindOrAdd("b");
    NonlinearStamp<2> stamp;
};

TEST_F(BareCircuit, NonlinearStampIsTheTangentOfTheCurrentInEitherPolarity) {
    const auto [va, vb] = RealDual<2>::Variables({2, 3});
    for (const Real polarity : {1, -1}) {
        circuit.matrix.Clear();
        circuit.rhs[a] = 0;
        // At (2, 3) the function is 12 and its slopes are 2 * 2 * 3 = 12 and 2 * 2 = 4; the factor
        // 10 makes these a current of 120 and conductances of 120 and 40.
        stamp.Load(circuit, va * va * vb, {2, 3}, 10, polarity);
        const Real byA = circuit.matrix.FindElement(a, a)->real;
        const Real byB = circuit.matrix.FindElement(a, b)->real;
        EXPECT_EQ(byA, 120);
        EXPECT_EQ(byB, 40);
        // Matrix times voltages less the right-hand side must give back the current: 360 - 240 =
        // 120, with both terms negated for polarity -1. The conductances keep their sign.
        EXPECT_EQ(polarity * (2 * byA + 3 * byB) - circuit.rhs[a], polarity * 120);
    }
}

TEST_F(BareCircuit, SecondOrderRulesDifferentiateAParabolaOverUnevenSteps) {
    // q = t² at t = 1, 3 and 4
    circuit.init = Init::Float;
    // Slot 0 holds the charge and slot 1 its current. The trapezoidal rule needs the last current,
    // 2 * (16 - 9) / 1 - 6 = 8; Gear's second-order rule uses the charge before last instead.
    circuit.state2[0] = 1;
    circuit.state1[0] = 9;
    circuit.state1[1] = 6;
    for (const IntegMethod method : {IntegMethod::Trapezoidal, IntegMethod::Gear}) {
        circuit.integrator = Integrator::ForStep(method, 2, {1, 2, 1});
        EXPECT_DOUBLE_EQ(ChargeCurrent(circuit, 0, RealDual<1>::Variable(16, 0)).value, 8);
    }
}

TEST_F(BareCircuit, CurvedPredictionExtrapolatesAParabolaOverUnevenSteps) {
    // x = t² - t at t = 1, 3 and 4, predicted at t = 6; a straight line through the last two
    // would give 24
    circuit.state3[0] = 0;
    // The last two slopes are 6 and 3, so the curvature term is (6 - 3) / 3 = 1 and the prediction
    // 12 + 6 * 2 + 1 * 2 * 3 = 30. Neither result depends on the integration order.
    circuit.state2[0] = 6;
    circuit.state1[0] = 12;
    for (const int order : {1, 2}) {
        circuit.integrator = Integrator::ForStep(IntegMethod::Trapezoidal, order, {2, 1, 2});
        EXPECT_DOUBLE_EQ(PredictCurvedState(circuit, 0), 30);
        EXPECT_DOUBLE_EQ(PredictState(circuit, 0), 24);
    }
}

// Of two charges, the one that jumps cuts the step, and the instance that keeps it is named.
TEST_F(BareCircuit, ATruncationErrorRemembersTheChargeThatCutTheStep) {
    Circuit charged{deck, {}, log, control};
    InstanceHead quiet{.name = "c1"};
    InstanceHead jumpy{.name = "c2"};
    const int quietSlot = charged.ReserveStates(2, quiet);
    const int jumpySlot = charged.ReserveStates(2, jumpy);
    charged.Allocate();
    charged.delta = 1e-6;
    charged.deltaOld = {1e-6, 1e-6, 1e-6};
    charged.integrator = Integrator::ForStep(IntegMethod::Trapezoidal, 2, charged.deltaOld);
    // The same charge at all four time points has no differences, so it gives no reason to shorten
    // the step.
    for (const std::span<Real> states :
         {charged.state0, charged.state1, charged.state2, charged.state3}) {
        states[quietSlot] = 1e-9;
    }
    charged.state0[jumpySlot] = 1e-9;

    // Starts far above any limit expected here, so that a cut shows; the calls lower it in place.
    Real step = 1;
    TruncationError(charged, quietSlot, step);
    EXPECT_EQ(step, 1);
    TruncationError(charged, jumpySlot, step);
    EXPECT_LT(step, 1e-6);
    EXPECT_EQ(charged.truncationLimit.step, step);
    EXPECT_EQ(charged.OwnerOfState(charged.truncationLimit.state).instance, &jumpy);
    // The second slot of a reserved pair belongs to the same instance as the first.
    EXPECT_EQ(charged.OwnerOfState(quietSlot + 1).instance, &quiet);
}

}  // namespace
}  // namespace vorna::normal
