#include "tests/engine/support/engine_test.h"

#include <fmt/format.h>

namespace vorna {
namespace {

using testing::HasSubstr;
using testing::Not;

ENGINE_TEST_SUITE(DcAnalyses);

constexpr char kDivider[] = "V1 in 0 10\n R1 in out 1k\n R2 out 0 3k\n";

TEST_P(DcAnalyses, OperatingPointGoesToTheFileAndTheLog) {
    const Results run = Simulate(std::string(kDivider) + ".op");
    EXPECT_THAT(run.Value("V(out)"), Within(7.5, 1e-6));
    EXPECT_THAT(run.Value("I(V1)"), Within(-2.5e-3, 1e-6));
    EXPECT_THAT(run.log, HasSubstr("V(out):\t 7.5\t voltage\n"));
    EXPECT_FALSE(run.result.logHasErrors);
}

TEST_P(DcAnalyses, OperatingPointCanStandBesideAnotherAnalysis) {
    const Results run = Simulate(std::string(kDivider) + ".op\n .tran 1m");
    EXPECT_THAT(run.log, HasSubstr("V(out):\t 7.5"));
    EXPECT_EQ(run.result.plotName, kTransientPlot);
}

TEST_P(DcAnalyses, OnlyTheAlternateSolverResolvesSeventeenDecades) {
    const Results run = Run("I1 0 a 1e-17\n R1 a b 1\n R2 b 0 1e17\n .op");
    if (GetParam() == Solver::Alternate) {
        EXPECT_THAT(run.Value("V(b)"), Within(1, 0.02));
    } else {
        EXPECT_THAT(run.result.errorText, HasSubstr("Singular matrix: check node"));
    }
}

TEST_P(DcAnalyses, OuterSweepsBecomeSteps) {
    const Results run = Simulate(R"(
        V1 a 0 0
        I1 0 out 0
        R1 a out 1k tc1=0.01
        .dc V1 4 0 -1 I1 list 1m 2m temp list 27 127)");
    EXPECT_EQ(run.data->CountSteps(), 4u);
    EXPECT_TRUE(run.data->Header().flags.reverse);
    EXPECT_THAT(run.At("V(out)", 3, 1), Within(5, 1e-6));
    EXPECT_THAT(run.At("V(out)", 3, 3), Within(7, 1e-6));
    EXPECT_THAT(run.log, HasSubstr("\n.step i1=0.002 temp=127\n"));
}

TEST_P(DcAnalyses, SteppedOperatingPointsRunAlongTheFirstSteppedValue) {
    const Results run = Simulate("I1 0 a 1m\n R1 a 0 {r}\n .step param r list 1k 2k 4k\n .op");
    EXPECT_EQ(run.data->Variables().front().name, "r");
    EXPECT_THAT(run.At("V(a)", 4000), Within(4, 1e-6));
    EXPECT_THAT(run.log, HasSubstr("\n.step r=4000\n"));
    EXPECT_THAT(run.log, Not(HasSubstr("V(a):\t 4")));
}

TEST_P(DcAnalyses, TransferFunctionBetweenEveryKindOfPort) {
    const struct {
        const char* cards;
        double gain, input, output;
    } cases[] = {
        {"V1 in 0 1\n R1 in out 1k\n R2 out 0 3k\n .tf V(out) V1", 0.75, 4000, 750},
        {"V1 out 0 1 rser=1k\n R2 out 0 3k\n .tf V(out) V1", 0.75, 4000, 750},
        {"I1 0 in 1\n R1 in 0 1k\n R2 in a 3k\n V2 a 0 0\n .tf I(V2) I1", 0.25, 750, 4000},
        {"I1 0 in 1\n R1 in 0 1k\n R2 in 0 3k\n .tf I(R2) I1", 0.25, 750, 4000},
    };
    for (const auto& [cards, gain, input, output] : cases) {
        SCOPED_TRACE(cards);
        const Results run = Simulate(cards);
        EXPECT_THAT(run.Value("Transfer_function"), Within(gain, 1e-6));
        EXPECT_THAT(run.Value("Input_impedance"), Within(input, 1e-6));
        EXPECT_THAT(run.Value("Output_impedance"), Within(output, 1e-6));
    }
}

// The table draws I = V up to 1 V, falls to 0.2 A at 2 V and rises again: 0.6 A has three
// solutions.
constexpr char kBistable[] = "I1 0 a 0.6\n I2 a 0 table(0 0 1 1 2 0.2 4 2.2)\n R1 a 0 1g\n .op\n";

TEST_P(DcAnalyses, NodesetChoosesAmongSolutions) {
    EXPECT_THAT(Simulate(std::string(kBistable) + ".nodeset V(a)=0.3").Value("V(a)"),
                Within(0.6, 1e-4));
    EXPECT_THAT(Simulate(std::string(kBistable) + ".nodeset V(a)=3").Value("V(a)"),
                Within(2.4, 1e-4));
}

TEST_P(DcAnalyses, EachFallbackFindsTheOperatingPoint) {
    const std::string clamp = "V1 in 0 2.5\n R1 in a 1\n I1 a 0 table(0 0 1 1 2 10)\n .op\n";
    const std::pair<const char*, const char*> cases[] = {
        {".options noopiter", "Gmin stepping found"},
        {".options noopiter gminsteps=0", "Source stepping found"},
    };
    for (const auto& [options, message] : cases) {
        const Results run = Simulate(clamp + options);
        EXPECT_THAT(run.Value("V(a)"), Within(1.05, 1e-4));
        EXPECT_THAT(run.log, HasSubstr(message));
    }
    control.escapeSkipRequest = true;
    EXPECT_THAT(Simulate(clamp).log, HasSubstr("Proceeding to Gmin stepping..."));
}

// A PNP and an NPN in the thyristor connection, fed through 100k from 30 V, with the PNP's base
// on a 100k/100k divider and a cathode resistor Rk. Off, the anode would rise to the supply and
// forward-bias the PNP, whose collector current through the 10k turns the NPN on: the only DC
// state is the latched one, with both transistors saturated (hand solution of the transport
// model). On the way up in either homotopy the loop reaches a gain of one and the path folds back.
TEST_P(DcAnalyses, ALatchIsFoundOnItsLatchedBranch) {
    const struct {
        const char* rk;
        double anode, divider, gate, cathode;
    } cases[] = {
        {"1", 0.677263, 0.0463175, 0.643722, 0.000592301},
        {"10", 0.682586, 0.0516451, 0.649044, 0.00592141},
        {"1k", 1.25103, 0.62063, 1.21739, 0.575077},
    };
    for (const auto& [rk, anode, divider, gate, cathode] : cases) {
        SCOPED_TRACE(rk);
        const Results run = Simulate(fmt::format(R"(
            Vcc vcc 0 30
            Rch vcc a 100k
            Rr1 vcc x 100k
            Rr2 x 0 100k
            Qp g x a QPL
            Qn x g k QNL
            Rgk g k 10k
            Rk k 0 {}
            .model QPL pnp(is=1e-14 bf=50)
            .model QNL npn(is=1e-14 bf=100)
            .op)",
                                                 rk));
        EXPECT_THAT(run.Value("V(a)"), Within(anode, 1e-4));
        EXPECT_THAT(run.Value("V(x)"), Within(divider, 1e-4));
        EXPECT_THAT(run.Value("V(g)"), Within(gate, 1e-4));
        EXPECT_THAT(run.Value("V(k)"), Within(cathode, 1e-4));
    }
}

/// A ring of CMOS inverters from `out` round to `s0`, closed by a NAND gate whose other input is
/// held low: the gate's output is high, and the inverters alternate from there.
std::string RingHeldOpen(int stages) {
    const auto node = [&](int i) {
        return i == 1 ? std::string("out") : fmt::format("s{}", i % (stages + 1));
    };
    std::string cards = R"(
        .model nch nmos (level=1 vto=0.7 kp=110u lambda=0.04)
        .model pch pmos (level=1 vto=-0.7 kp=50u lambda=0.05)
        V1 vdd 0 3.3
        MNa out s0 tail 0 nch l=1u w=4u
        MNb tail 0 0 0 nch l=1u w=4u
        MPa out s0 vdd vdd pch l=1u w=4u
        MPb out 0 vdd vdd pch l=1u w=4u
        )";
    for (int i = 1; i <= stages; ++i) {
        cards +=
            fmt::format("MN{0} {1} {2} 0 0 nch l=1u w=2u\nMP{0} {1} {2} vdd vdd pch l=1u w=4u\n", i,
                        node(i + 1), node(i));
    }
    return cards + ".op\n";
}

// Along the way, Gmin stepping comes to where the inverters start to switch, all of them within
// one stride, and Newton's iteration settles them from the gate on: the longer the ring, the more
// iterations that stride takes.
TEST_P(DcAnalyses, ALongRingOfInvertersHeldOpenSettlesAtItsLogicLevels) {
    const Results run = Simulate(RingHeldOpen(5500));
    EXPECT_THAT(run.Value("V(out)"), Within(3.3, 1e-6));
    EXPECT_NEAR(run.Value("V(s2)"), 0, 1e-6);
    EXPECT_THAT(run.Value("V(s3)"), Within(3.3, 1e-6));
    EXPECT_NEAR(run.Value("V(s5500)"), 0, 1e-6);
    EXPECT_THAT(run.Value("V(s0)"), Within(3.3, 1e-6));
}

TEST_P(DcAnalyses, FloatingNodesAreReportedAndSolved) {
    const Results run = Simulate("V1 a 0 1\n C1 a b 1u\n C2 b 0 3u\n V2 c d 2\n R1 c d 1k\n .op");
    EXPECT_THAT(run.log, HasSubstr("Node b is floating"));
    EXPECT_THAT(run.Value("V(c)") - run.Value("V(d)"), Within(2, 1e-6));
    // Nothing but its tie joins x to ground, so the impedance that it offers there is gmin's.
    const Results transfer = Simulate("V2 c d 2\n R1 c x 1k\n R2 x d 1k\n .tf V(x) V2");
    EXPECT_GT(transfer.Value("Output_impedance"), 1e11);
}

TEST_P(DcAnalyses, ShuntOptionsLoadEveryNode) {
    EXPECT_THAT(Simulate("I1 0 a 1m\n R1 a 0 1k\n .options gshunt=1m\n .op").Value("V(a)"),
                Within(0.5, 1e-6));
    const Results run = Simulate("I1 0 a 1m\n R1 a 0 1k\n .options cshunt=1u\n .tran 2m uic");
    EXPECT_THAT(run.At("V(a)", 1e-3), Within(0.63212, 3e-3));
}

TEST_P(DcAnalyses, FaultsEndTheRunWithTheirReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"V1 a 0 1\n V2 a b 2\n V3 b 0 2\n .op", "V3"},
        {"V1 a 0 1\n V2 a 0 2\n .options topologycheck=0\n .op", "Singular matrix"},
        // Node b takes 1 mA more than V(a) = 3 V(b) lets its resistors carry, at any V(b).
        {"E1 a 0 b 0 3\n R1 a b 2k\n R2 b 0 1k\n I1 0 b 1m\n .op", "Singular matrix: check"},
        // With B1 at 10 V the follower holds V(s) at 10 - sqrt(19) = 5.6 V, above the 2 V at which
        // B1 turns it off, and with B1 at 0 V it holds 0 V: there is no operating point.
        {"V1 d 0 10\n B1 g 0 V=if(V(s) > 2, 0, 10)\n M1 d g s 0 n w=10u l=1u\n R1 s 0 1k\n"
         ".model n nmos(vto=1 kp=100u)\n .op",
         "Could not find the operating point. Trouble with instance \"B1\": its output jumps"},
        // On, S1 pulls o to -4.99 V and the follower takes n to its clamp below -1 V, where S1
        // turns off; off, o rises to 5 V and n to the upper clamp above 1 V, where S1 turns on.
        // Each flip throws the follower's node into its clamp diodes, which then limit.
        {"Vp vcc 0 5\n Vn vee 0 -5\n S1 o vee n 0 swh\n Rpu vcc o 10k\n"
         "G1 0 n1 value={limit(0.5m*v(o,out), -100u, 100u)}\n R1 n1 0 100meg\n"
         "Vh vcc hi 0.8\n Vl lo vee 0.8\n Dh n1 hi dcl\n Dl lo n1 dcl\n"
         "Eo out 0 value={limit(v(n1), -4.9, 4.9)}\n Rt out n 10k\n"
         ".model swh sw(ron=10 roff=100meg vt=0 vh=1)\n .model dcl d(is=1e-14)\n .op",
         "Could not find the operating point. Trouble with instance \"S1\": its state flips "
         "back and forth"},
        // Off, W1 senses 2.5 mA, above the 2 mA at which it turns on; on, it holds o at 49 mV
        // and senses 49 uA, below the 1 mA at which it turns off.
        {"V1 vcc 0 5\n Rpu vcc o 1k\n W1 o 0 Vs wsw\n Rs o a 1k\n Vs a 0 0\n"
         ".model wsw csw(ron=10 roff=100meg it=1.5m ih=0.5m)\n .op",
         "Could not find the operating point. Trouble with instance \"W1\": its state flips "
         "back and forth"},
        {"V1 a 0 1\n R1 a 0 1\n r1 a 0 2\n .op", "R1"},
        {"V1 a 0 1\n R1 a 0 1 colour=3\n .op", "Unknown parameter \"colour\""},
        {"V1 a 0 1\n R1 a 0 1\n .dc R1 1 2 1", "\"R1\" is not an independent source"},
        {"V1 a 0 1\n R1 a 0 1\n .tf V(b) V1", "output node \"b\""},
        {"V1 a 0 1\n R1 a 0 1\n .ac list 1", "No AC stimulus"},
        {"V1 a 0 1\n R1 a 0 1", "no analysis"},
    };
    for (const auto& [cards, message] : cases) {
        const Results run = Run(cards);
        EXPECT_THAT(run.result.errorText, HasSubstr(message)) << cards;
        EXPECT_THAT(run.log, testing::EndsWith("Fatal Error: " + run.result.errorText + "\n"));
    }
}

TEST_P(DcAnalyses, BadOptionsAreLoggedAndSkipped) {
    const Results run = Simulate(std::string(kDivider) + ".options bogus=1 reltol gmax=0.5\n .op");
    EXPECT_TRUE(run.result.logHasErrors);
    EXPECT_THAT(run.log, HasSubstr("Unknown option \"bogus\""));
    EXPECT_THAT(run.log, HasSubstr("Option \"reltol\" needs a number"));
    EXPECT_THAT(run.log, HasSubstr("Invalid Gmax: 0.5     Reseting to default: 1e+12"));
}

}  // namespace
}  // namespace vorna
