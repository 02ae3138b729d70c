#include <numbers>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using namespace std::complex_literals;

ENGINE_TEST_SUITE(SmallSignal);

const std::string kLowPass = "V1 in 0 AC 1\n R1 in out 1k\n C1 out 0 1u\n";
constexpr double kCorner = 1e3 / (2 * std::numbers::pi);

TEST_P(SmallSignal, LowPassAtItsCorner) {
    const Results run = Simulate(kLowPass + ".ac list 1 159.15494309");
    EXPECT_THAT(run.Ac("V(out)", kCorner), Within(0.5 - 0.5i, 1e-8));
    EXPECT_THAT(run.Ac("I(R1)", kCorner), Within(0.5e-3 + 0.5e-3i, 1e-8));
}

TEST_P(SmallSignal, NoiseIsReferredToBothEnds) {
    const double thermal = std::sqrt(4 * 1.380649e-23 * 300.15 * 1e3);
    const Results run = Simulate(kLowPass + ".noise V(out) V1 list 1 159.15494309");
    EXPECT_THAT(run.At("V(onoise)", kCorner), Within(thermal / std::sqrt(2), 1e-5));
    EXPECT_THAT(run.At("V(r1)", kCorner), Within(thermal / std::sqrt(2), 1e-5));
    EXPECT_THAT(run.At("V(inoise)", kCorner), Within(thermal, 1e-5));
    EXPECT_THAT(run.At("gain", kCorner), Within(1 / std::sqrt(2), 1e-5));
}

// Nothing but R0 joins c and d to ground, so it carries no current of its own sources and d sits at
// 0 V. Yet R0's noise, and a current that the analysis drives into d, flow through it: there d
// offers 10 Mohm and R0's noise, which no tie beside it may hide.
TEST_P(SmallSignal, AGroupThatOneResistorHoldsKeepsItsImpedanceAndItsNoise) {
    const std::string group = "V2 c d AC 1\n R1 c d 1k\n R0 d 0 10meg\n";
    const double thermal = std::sqrt(4 * 1.380649e-23 * 300.15 * 10e6);
    const Results noise = Simulate(group + ".noise V(d) V2 list 1 1k");
    EXPECT_THAT(noise.At("V(onoise)", 1e3), Within(thermal, 1e-5));
    const Results transfer = Simulate(group + ".tf V(d) V2");
    EXPECT_THAT(transfer.Value("Output_impedance"), Within(10e6, 1e-6));
    const Results network = Simulate(group + ".net V(d) V2 rin=50 rout=75\n .ac list 1k");
    EXPECT_THAT(network.Ac("Z22", 1e3), Within(10e6, 1e-6));
}

// A tee of 10, 100 (to ground) and 30 ohms.
TEST_P(SmallSignal, NetworkParametersDoNotDependOnHowThePortsAreDriven) {
    const std::string tee = "Ra in mid 10\n Rb mid 0 100\n Rc mid out 30\n .ac list 1k\n";
    for (const char* ports : {"V1 in 0 AC 1 rser=50\n Rout out 0 75\n .net I(Rout) V1",
                              "V1 in 0 AC 1\n .net V(out) V1 rin=50 rout=75",
                              "I1 0 in AC 1\n .net V(out) I1 rin=50 rout=75"}) {
        SCOPED_TRACE(ports);
        const Results run = Simulate(tee + ports);
        const double zin = 10 + 100 * 105 / 205.0;
        const std::pair<const char*, double> expected[] = {
            {"Z11", 110},
            {"Z21", 100},
            {"Z22", 130},
            {"Y12", -100 / 4300.0},
            {"H21", -100 / 130.},
            {"H11", 4300 / 130.0},
            {"Zin", zin},
            {"Yin", 1 / zin},
            {"Zout", 30 + 37.5},
            {"S11", (zin - 50) / (zin + 50)},
            {"S21", 2 * 100 * std::sqrt(50 * 75) / (160 * 205 - 100 * 100)},
        };
        for (const auto& [name, value] : expected) {
            EXPECT_THAT(run.Ac(name, 1e3), Within(value, 1e-9)) << name;
        }
    }
}

TEST_P(SmallSignal, OnePortHasOnlyItsInputImpedance) {
    const Results run = Simulate(kLowPass + ".net V1\n .ac list 159.15494309");
    EXPECT_THAT(run.Ac("Zin", kCorner), Within(1e3 - 1e3i, 1e-8));
    EXPECT_FALSE(run.Has("S21"));
}

}  // namespace
}  // namespace vorna
