#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::DoubleNear;
using testing::HasSubstr;
using testing::Not;

ENGINE_TEST_SUITE(Transient);

const std::string kRcStep = "V1 in 0 PULSE(0 1 0 1n 1n 1 2)\n R1 in out 1k\n C1 out 0 1u\n";

TEST_P(Transient, EveryMethodChargesTheCapacitor) {
    for (const char* method : {"trap", "modtrap", "gear"}) {
        const Results run =
            Simulate(kRcStep + ".tran 5m\n .options plotwinsize=0 method=" + method);
        EXPECT_THAT(run.At("V(out)", 1e-3), Within(1 - std::exp(-1), 1e-3)) << method;
        EXPECT_THAT(run.At("I(C1)", 1e-3), Within(1e-3 * std::exp(-1), 2e-3)) << method;
    }
}

TEST_P(Transient, TruncationErrorsResolveWhatIsFarShorterThanTheMaximumStep) {
    const Results run = Simulate(
        "V1 in 0 PULSE(0 1 0.5 1n 1n 1 2)\n R1 in out 1k\n C1 out 0 1u\n .tran 1\n"
        ".options reltol=1e-5 plotwinsize=0");
    EXPECT_THAT(run.At("V(out)", 0.501), Within(1 - std::exp(-1), 3e-3));
    EXPECT_LT(run.data->RowCount(), 400u);
}

/// A square grid whose every node charges through a resistor of its own alike, so that no current
/// flows between neighbours and each follows 1 - exp(-t / RC).
std::string ChargingGrid() {
    constexpr int kSide = 40;
    std::string cards =
        "V1 in 0 PULSE(0 1 0 1n 1n 1 2)\n .tran 0 5m 0 1\n .options reltol=1e-5 plotwinsize=0\n";
    const auto node = [](int row, int column) {
        return "n" + std::to_string(row) + "_" + std::to_string(column);
    };
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::string name = node(row, column);
            cards += "R" + name + " in " + name + " 1k\n C" + name + " " + name + " 0 1u\n";
            if (column + 1 < kSide) {
                cards += "Rx" + name + " " + name + " " + node(row, column + 1) + " 10\n";
            }
            if (row + 1 < kSide) {
                cards += "Ry" + name + " " + name + " " + node(row + 1, column) + " 10\n";
            }
        }
    }
    return cards;
}

// A new step would take a factorisation that costs many solves, so each step length serves until
// it can grow with room to spare: where the truncation error would change the step at almost
// every point, it changes at fewer than two in three.
TEST_P(Transient, ALargeLinearGridKeepsItsStepUntilItCanGrow) {
    const Results run = Simulate(ChargingGrid());
    EXPECT_THAT(run.At("V(n20_20)", 1e-3), Within(1 - std::exp(-1), 2e-3));
    EXPECT_THAT(run.At("V(n0_39)", 3e-3), Within(1 - std::exp(-3), 2e-3));

    const std::vector<double> times = run.Values("time");
    int changes = 0;
    for (std::size_t i = 2; i < times.size(); ++i) {
        const double step = times[i] - times[i - 1];
        const double last = times[i - 1] - times[i - 2];
        if (std::abs(step - last) > 1e-6 * step) ++changes;
    }
    EXPECT_LT(changes, std::ssize(times) * 2 / 3);
}

// A new step costs a factorisation, so a grid's step grows only with room to spare, and fourfold
// where truncation allows it. A linear circuit takes one solve for its operating point, the first
// stored point, and one for each try of a step, so the solves beyond the stored points are the
// tries that truncation rejected: few, far fewer than the growths. And steps that only doubled
// would need at least log2(longest / shortest) growths to climb from the shortest to the longest.
TEST_P(Transient, ALargeLinearGridGrowsItsStepInFewLengthsAndFewTries) {
    const Results run = Simulate(ChargingGrid());
    const int solves = run.NewtonIterations();
    ASSERT_GT(solves, 0);
    const int rejected = solves - static_cast<int>(run.data->RowCount());
    EXPECT_LE(rejected, 3);

    const std::vector<double> times = run.Values("time");
    std::vector<double> steps;
    for (std::size_t i = 1; i < times.size(); ++i) steps.push_back(times[i] - times[i - 1]);
    int growths = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) growths += steps[i] > steps[i - 1] * (1 + 1e-6);
    const auto [shortest, longest] = std::ranges::minmax(steps);
    EXPECT_LT(growths, std::log2(longest / shortest));
}

TEST_P(Transient, LandsOnEveryCorner) {
    const std::vector<double> times =
        Simulate("V1 a 0 PULSE(0 1 0 0 0 1u 2u)\n R1 a 0 1\n .tran 5u\n .options plotwinsize=0")
            .Values("time");
    for (const double corner : {0.1, 1.1, 1.2, 2.0, 2.1, 3.1, 3.2, 4.0, 4.1, 5.0}) {
        EXPECT_THAT(times, Contains(DoubleNear(corner * 1e-6, 1e-17)));
    }
}

// Over a run of 5 s breakpoints closer than 5 ps are one, so the corner that ends an edge of 1 ps
// marks none. The steps after the edge must still resolve the capacitor's 1 us time constant: it
// reaches 1 - 1/e one time constant after the edge, all but e^-11 of its swing after eleven, and
// never passes the level that it charges towards.
TEST_P(Transient, AnEdgeShorterThanTheBreakpointSpacingIsResolved) {
    struct Case {
        const char* cards;
        double edge;
    };
    for (const Case& edge :
         {Case{"V1 in 0 PULSE(0 1 0 1p 1p 1 2)\n R1 in out 1\n C1 out 0 1u\n", 0},
          Case{"V1 in 0 PULSE(0 1 1u 1p 1p 1 2)\n R1 in out 1\n C1 out 0 1u\n", 1e-6},
          Case{"I1 0 out PWL(0 0 1p 1m)\n R1 out 0 1k\n C1 out 0 1n\n", 0}}) {
        SCOPED_TRACE(edge.cards);
        const Results run = Simulate(std::string(edge.cards) + ".tran 5\n .options plotwinsize=0");
        EXPECT_THAT(run.At("V(out)", edge.edge + 1e-6), Within(1 - std::exp(-1), 0.02));
        EXPECT_THAT(run.At("V(out)", edge.edge + 11e-6), Within(1, 1e-3));
        EXPECT_LE(run.Max("V(out)"), 1 + 1e-3);
    }
}

TEST_P(Transient, InitialConditionsHoldWithAndWithoutAnOperatingPoint) {
    for (const char* cards :
         {"C1 a 0 1u\n .ic V(a)=2\n .tran 3m", "C1 a 0 1u\n .ic V(a)=2\n .tran 3m uic",
          "C1 a 0 1u ic=2\n .tran 3m uic", "L1 a 0 1k\n .ic I(L1)=-2m\n .tran 3 uic"}) {
        SCOPED_TRACE(cards);
        const Results run = Simulate(std::string("R1 a 0 1k\n") + cards);
        EXPECT_THAT(run.At("V(a)", 0), Within(2, 1e-4));
        EXPECT_THAT(run.At("V(a)", run.Max("time") / 3), Within(2 * std::exp(-1), 3e-3));
    }
}

// Under uic the row of time 0 holds the state that the conditions give, the rest solved from it: an
// LC tank let go with 1 A in its inductor, which its capacitor carries; a capacitor at 0.5 V
// between two resistors of 1k from 1 V, which leaves 0.25 V across each. The first step moves them
// at once, the tank's node at I / C = 1e6 V/s and the capacitor at 0.25 mA / C = 250 V/s. Where
// a source contradicts a capacitor's condition, the charge jumps at once, and the row holds the
// state after the jump: 5 V, with the capacitor's current already 0 and the resistor's 5 mA.
TEST_P(Transient, UnderUicTheFirstRowIsTheInitialState) {
    struct Case {
        const char* cards;
        std::vector<std::pair<const char*, double>> values;
    };
    const std::vector<Case> cases{
        {"L1 a 0 10u\n C1 a 0 1u\n .ic I(L1)=1 V(a)=0\n .tran 100u uic",
         {{"V(a)", 0}, {"I(L1)", 1}, {"I(C1)", -1}}},
        {"L1 a 0 10u ic=1\n C1 a 0 1u ic=0\n .tran 1m uic", {{"V(a)", 0}, {"I(L1)", 1}}},
        {"V1 in 0 1\n R1 in a 1k\n C1 a b 1u ic=0.5\n R2 b 0 1k\n .tran 1m uic",
         {{"V(a)", 0.75}, {"V(b)", 0.25}, {"I(C1)", 0.25e-3}}},
        {"V1 a 0 5\n C1 a 0 1u\n R1 a 0 1k\n .tran 1m uic",
         {{"V(a)", 5}, {"I(C1)", 0}, {"I(R1)", 5e-3}, {"I(V1)", -5e-3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const Results run = Simulate(c.cards);
        ASSERT_EQ(run.Values("time").at(0), 0);
        for (const auto& [name, value] : c.values) {
            EXPECT_THAT(run.Values(name).at(0), DoubleNear(value, 1e-9)) << name;
        }
    }
}

// The source fixes the node, so the condition cannot hold it; the source's current stays its own.
TEST_P(Transient, AnInitialConditionOnASourcesNodeLeavesTheSourceCurrentAlone) {
    for (const char* analysis : {".tran 1m", ".tran 1m uic"}) {
        const Results run =
            Simulate(std::string("V1 a 0 5\n R1 a 0 1k\n .ic V(a)=5\n .ic V(a)=0\n") + analysis);
        EXPECT_THAT(run.At("V(a)", 0), Within(5, 1e-6)) << analysis;
        EXPECT_THAT(run.At("I(V1)", 0), Within(-5e-3, 1e-6)) << analysis;
    }
}

TEST_P(Transient, StoredTimeCountsFromTheStartTime) {
    const Results run = Simulate(kRcStep + ".tran 0 3m 1m");
    EXPECT_EQ(run.data->Header().offset, 1e-3);
    EXPECT_THAT(run.At("V(out)", 0), Within(1 - std::exp(-1), 1e-3));
    EXPECT_THAT(run.Max("time"), Within(2e-3, 1e-9));
}

TEST_P(Transient, DefaultMethodDoesNotDampALosslessTank) {
    const Results run = Simulate(
        "C1 a 0 1u ic=1\n L1 a 0 1m rser=0 rpar=1e15\n .tran 20m uic\n .options plotwinsize=0");
    EXPECT_THAT(run.Max("V(a)", 18e-3), Within(1, 0.01));
}

// The capacitor's current is C dV/dt; the corner where the sine ends has no breakpoint.
TEST_P(Transient, ModifiedTrapezoidalStopsTheRingingOfPlainTrapezoidal) {
    const std::string cards =
        "V1 a 0 SINE(0 1 1k 0 0 0 1)\n C1 a 0 1u\n .tran 3m\n .options trtol=1e9 plotwinsize=0 "
        "method=";
    EXPECT_GT(Simulate(cards + "trap").Max("I(V1)", 2e-3), 1e-4);
    EXPECT_LT(Simulate(cards + "modtrap").Max("I(V1)", 2e-3), 1e-9);
}

// Between corners the steps are equal, and a linear circuit keeps the factors of its matrix from
// one to the next; the corner at 2 ms changes the step, and so the matrix, again and again.
TEST_P(Transient, ALinearCircuitFollowsItsExactResponseAcrossChangesOfStep) {
    const std::string cards =
        "I1 0 a 1m\n R1 a 0 1k\n C1 a 0 1u ic=0\n"
        "V1 in 0 PULSE(0 1 2m 1n 1n 1 2)\n R2 in b 1k\n C2 b 0 1u ic=0\n"
        ".tran 0 6m 0 10u uic\n .options plotwinsize=0 method=";
    for (const char* method : {"trap", "modtrap", "gear"}) {
        SCOPED_TRACE(method);
        const Results run = Simulate(cards + method);
        for (const double t : {0.5e-3, 1e-3, 1.9e-3, 4e-3, 6e-3}) {
            EXPECT_THAT(run.At("V(a)", t), Within(1 - std::exp(-t / 1e-3), 1e-3)) << t;
            EXPECT_THAT(run.At("I(C1)", t), Within(1e-3 * std::exp(-t / 1e-3), 2e-3)) << t;
        }
        EXPECT_THAT(run.At("V(b)", 1.9e-3), Within(0, 1e-9));
        for (const double t : {2.1e-3, 3e-3, 6e-3}) {
            const double since = t - 2e-3 - 0.5e-9;
            EXPECT_THAT(run.At("V(b)", t), Within(1 - std::exp(-since / 1e-3), 2e-3)) << t;
            EXPECT_THAT(run.At("I(C2)", t), Within(1e-3 * std::exp(-since / 1e-3), 3e-3)) << t;
        }
    }
}

// The switch makes the circuit nonlinear: its matrix changes when the ramp closes it, and each
// iteration is stamped in full.
TEST_P(Transient, ASwitchClosedByARampDischargesTheCapacitorThroughItsOnResistance) {
    const Results run = Simulate(
        "V1 ctl 0 PWL(0 0 2m 0 2.001m 1)\n S1 a 0 ctl 0 sm\n .model sm sw(ron=100 roff=1e12 "
        "vt=0.5 vh=0)\n C1 a 0 1u ic=1\n R1 a 0 1meg\n .tran 0 3m 0 10u uic\n"
        ".options plotwinsize=0");
    EXPECT_THAT(run.At("V(a)", 1.9e-3), Within(std::exp(-1.9e-3), 1e-4));
    for (const double t : {2.2e-3, 2.5e-3}) {
        const double expected = std::exp(-2.0005e-3) * std::exp(-(t - 2.0005e-3) / 100e-6);
        EXPECT_THAT(run.At("V(a)", t), Within(expected, 0.02)) << t;
    }
}

struct AskingHost : EngineHost {
    bool ContinueAfterTinyStep(const std::string&) override { return ++questions, answer; }
    int questions = 0;
    bool answer = false;
};

// One iteration can never show that a nonlinear circuit has converged.
TEST_P(Transient, TooSmallAStepIsRescuedOnlyWithLeave) {
    const char* hopeless =
        "V1 a 0 SINE(0 1 1k)\n I1 a 0 table(0 0 1 1)\n .options itl4=1\n .tran 1m";
    AskingHost host;
    Results run = Run(hopeless, host);
    EXPECT_THAT(run.result.errorText, HasSubstr("Time step too small"));
    EXPECT_THAT(run.log, HasSubstr("reduced accuracy"));
    EXPECT_EQ(host.questions, 0);

    settings.hacks.tradeAccuracyForConvergence = false;
    run = Run(hopeless, host);
    EXPECT_THAT(run.log, Not(HasSubstr("reduced accuracy")));
    host.answer = true;
    EXPECT_THAT(Run(hopeless, host).log, HasSubstr("reduced accuracy"));
    EXPECT_EQ(host.questions, 2);
}

// The source swings a hundred times within the smallest step, so every leap over it is followed by
// smallest steps at once: the rescues are consecutive, and the run ends a little after its start.
TEST_P(Transient, ARunThatCannotGetPastAnInstantEndsAfterTheLastRescue) {
    const Results run =
        Run("V1 a 0 SINE(0 1 1e14)\n R1 a b 1\n C1 b 0 1u\n .tran 10m\n .options plotwinsize=0");
    // Its step limit, a tenth of a period, is what holds the run at the smallest step.
    EXPECT_THAT(run.result.errorText, HasSubstr("Time step too small"));
    EXPECT_THAT(run.result.errorText, HasSubstr("Trouble with instance \"V1\""));
    EXPECT_THAT(run.log, HasSubstr("reduced accuracy"));
    EXPECT_EQ(run.log.find("reduced accuracy"), run.log.rfind("reduced accuracy"));
    EXPECT_LT(run.Max("time"), 1e-6);
}

// The switch refuses every step longer than four times the smallest that passes its threshold,
// and the control passes it every few of them: the run creeps just above the floor, never at it,
// and must end after the last rescue all the same.
TEST_P(Transient, ARunThatCreepsJustAboveTheSmallestStepEndsAfterTheLastRescue) {
    const Results run =
        Run("V1 c 0 SINE(0 1 1e13)\n S1 a 0 c 0 sm\n R1 a 0 1k\n V2 b 0 1\n R2 b a 1k\n"
            ".model sm sw(vt=0 vh=0.5 vtol=0 ttol=4e-15)\n .tran 10m\n .options plotwinsize=0");
    EXPECT_THAT(run.result.errorText, HasSubstr("Time step too small"));
    EXPECT_LT(run.Max("time"), 1e-6);
}

// With three iterations a point, the bridge's turn-ons fail again and again, and each leap over one
// is followed by a few short points before the next. Those points are no recovery, so the doubled
// gmin stays while the bridge conducts and the run goes on, rescued some dozen times, not creeping
// from one rescue to the next by tens of thousands of them.
TEST_P(Transient, ShortPointsBetweenRescuesAreNoRecovery) {
    const Results run =
        Run("V1 v 0 sin(0 325 50)\n RP v pri 2\n L1 pri 0 8\n L2 a b 0.01\n K1 L1 L2 0.998\n"
            "D1 a p dj\n D2 b p dj\n D3 n a dj\n D4 n b dj\n C1 p n 2200u\n RL p n 47\n"
            "R0 n 0 1meg\n .model dj D(is=1e-14 rs=0.1)\n .options itl4=3\n .tran 60m");
    std::size_t warnings = 0;
    for (std::size_t at = run.log.find("reduced accuracy"); at != std::string::npos;
         at = run.log.find("reduced accuracy", at + 1)) {
        ++warnings;
    }
    EXPECT_LT(warnings, 200u);
}

// An edge-triggered flip-flop of six NAND gates, clocked at 10, 30, 50, 70, 90 and 110 ns, takes
// D = 1 at the edges of 50 and 70 ns and D = 0 at that of 90 ns. As the clock rises its latches
// fold, and where relaxation carries a jump's long step over the fold but cannot let go of its
// ties, it gives up at once: circling about the latch's solution took five times the iterations
// that the run needs, some 12 000.
TEST_P(Transient, AFlipFlopOfGatesJumpsOverItsFoldsWithoutCircling) {
    const Results run = Run(R"(Vdd vdd 0 5
Vclk clk 0 PULSE(0 5 10n 1n 1n 9n 20n)
Vd d 0 PWL(0 0 40n 0 41n 5 80n 5 81n 0)
X1 n4 n2 n1 vdd nand2
X2 n1 clk n2 vdd nand2
X3 n2 clk n4 n3 vdd nand3
X4 n3 d n4 vdd nand2
X5 n2 qb q vdd nand2
X6 q n3 qb vdd nand2
.subckt nand2 a b y vdd
Mp1 y a vdd vdd pm l=1u w=4u ad=8p as=8p pd=10u ps=10u
Mp2 y b vdd vdd pm l=1u w=4u ad=8p as=8p pd=10u ps=10u
Mn1 y a m 0 nm l=1u w=4u ad=8p as=8p pd=10u ps=10u
Mn2 m b 0 0 nm l=1u w=4u ad=8p as=8p pd=10u ps=10u
.ends
.subckt nand3 a b c y vdd
Mp1 y a vdd vdd pm l=1u w=4u
Mp2 y b vdd vdd pm l=1u w=4u
Mp3 y c vdd vdd pm l=1u w=4u
Mn1 y a m1 0 nm l=1u w=6u
Mn2 m1 b m2 0 nm l=1u w=6u
Mn3 m2 c 0 0 nm l=1u w=6u
.ends
.model nm nmos level=1 vto=0.7 kp=110u gamma=0.4 phi=0.7 lambda=0.04 tox=10n cgso=3e-10
+ cgdo=3e-10 cj=5e-4 cjsw=3e-10 mj=0.5 mjsw=0.33 pb=0.9
.model pm pmos level=1 vto=-0.8 kp=40u gamma=0.5 phi=0.7 lambda=0.05 tox=10n cgso=3e-10
+ cgdo=3e-10 cj=6e-4 cjsw=3e-10 mj=0.5 mjsw=0.33 pb=0.9
.tran 120n
.options plotwinsize=0
)");
    ASSERT_FALSE(run.result.Failed()) << run.result.errorText;
    EXPECT_THAT(run.At("V(q)", 45e-9), DoubleNear(0, 0.25));
    EXPECT_THAT(run.At("V(q)", 85e-9), DoubleNear(5, 0.25));
    EXPECT_THAT(run.At("V(q)", 115e-9), DoubleNear(0, 0.25));
    EXPECT_LT(run.NewtonIterations(), 20000);
}

}  // namespace
}  // namespace vorna
