// The special-function device's framework against figures worked out by hand from its equations:
// the propagation delay, the output stage, initial conditions and refusals.
#include <cmath>

#include "tests/engine/devices/basic/special_function_support.h"

namespace vorna {
namespace {

using testing::HasSubstr;

ENGINE_TEST_SUITE(SpecialFunction);

TEST_P(SpecialFunction, AGateDelaysItsInputAndSwallowsShorterPulses) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 a 0 PWL(0 0 1u 0 1.001u 1 2u 1 2.001u 0 3u 0 3.001u 1 3.05u 1 3.051u 0)
        A1 a 0 0 0 0 0 y 0 and td=100n tripdt=1n
        R1 y 0 1meg
        .tran 4u
    )");
    // The input crosses its threshold at 1.0005 us and falls back at 2.0005 us.
    EXPECT_NEAR(run.At("V(y)", 1.095e-6), 0, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 1.105e-6), 1, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 2.095e-6), 1, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 2.105e-6), 0, 1e-3);
    EXPECT_LT(run.Max("V(y)", 2.5e-6), 1e-3) << "a 50 ns pulse is shorter than the delay";
}

TEST_P(SpecialFunction, AGateWithTripdtSwitchesWithinTripdtOfItsInputsCrossing) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PWL(0 0 10u 1)
        A1 in 0 0 0 0 0 y 0 buf tripdt=10n
        R1 y 0 1meg
        .tran 10u
    )");
    // The input crosses 0.5 V at 5 us.
    const double switched = FirstPointAtOrAbove(run, "V(y)", 0.5);
    EXPECT_GE(switched, 5e-6);
    EXPECT_LE(switched, 5e-6 + 10e-9);
}

TEST_P(SpecialFunction, ADelayedTransitionIsPrecededByABreakpoint) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PWL(0 0 1u 0 1.001u 1)
        A1 in 0 0 0 0 0 y 0 buf td=100n tripdt=10n
        R1 y 0 1meg
        .tran 2u
    )");
    // The output follows 100 ns after the input, on a time point of its own, and another point
    // lies 0.3 tripdt before it.
    const double switched = FirstPointAtOrAbove(run, "V(y)", 0.5);
    EXPECT_NEAR(switched, 1.1005e-6, 0.5e-9);
    const std::vector<double> time = run.Values("time");
    EXPECT_TRUE(std::ranges::any_of(
        time, [&](double t) { return std::abs(t - (switched - 3e-9)) < 1e-15; }));
}

TEST_P(SpecialFunction, AnInitialConditionAtTheHighLevelStartsHigh) {
    const Results run = Simulate(R"(
        A1 0 0 0 0 0 qn q 0 dflop vhigh=5 ic=5
        R1 q 0 1meg
        R2 qn 0 1meg
        A2 in 0 0 0 0 0 y 0 or vhigh=5 ic=5
        V1 in 0 0
        R3 y 0 1meg
        .tran 1u
    )");
    EXPECT_NEAR(run.At("V(q)", 0), 5, 1e-4);
    EXPECT_NEAR(run.At("V(qn)", 0), 0, 1e-4);
    EXPECT_NEAR(run.At("V(q)", 1e-6), 5, 1e-4);
    EXPECT_NEAR(run.At("V(y)", 0), 5, 1e-4);
    EXPECT_NEAR(run.At("V(y)", 1e-6), 0, 1e-4) << "then the gate follows its low input";
}

TEST_P(SpecialFunction, UnderUicTheOutputCapacitanceStartsAtTheInitialLevel) {
    // Held high at 5 V behind 1k, the buffer then follows its low input, with 1 us of time
    // constant from 5 V down.
    const Results run = Simulate(R"(
        V1 in 0 0
        A1 in 0 0 0 0 0 y 0 buf vhigh=5 rout=1k cout=1n ic=5
        .tran 0 2u 0 10n uic
    )");
    EXPECT_THAT(run.At("V(y)", 1e-6), Within(5 * std::exp(-1.0), 2e-3));
    // The switch yard's pin 6 carries its input, which is low, so it starts low as well.
    const Results steered = Simulate(R"(
        V1 in 0 0
        A1 in 0 0 0 0 b a 0 switchyard rout=1k cout=1n
        .tran 0 2u 0 10n uic
    )");
    EXPECT_NEAR(steered.Max("V(b)"), 0, 1e-6);
}

TEST_P(SpecialFunction, TheHighStateFollowsFromWhatIsGivenOfIt) {
    struct Case {
        const char* params;
        double output;  // into 1k
    };
    const Case cases[] = {
        {"", 1 / 1.001},                    // 1 V behind 1 ohm
        {"rout=0", 1 / 1.001},              // as if not given
        {"vhigh=5", 5 / 1.001},             // 5 V behind 1 ohm
        {"isource=2m", 2e-3 / 3e-3},        // 2 mA, and 1 V into an open circuit: 500 ohm
        {"vhigh=5 rhigh=1k", 5e-3 / 2e-3},  // 5 V behind 1k
        // 100 mA behind 100 ohm, clamped at 5 V through 1 ohm.
        {"vhigh=5 isource=100m rhigh=100", 5.1 / 1.011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        const Results run = Simulate(
            fmt::format("V1 a 0 5 \n A1 a 0 0 0 0 0 y 0 buf {} \n R1 y 0 1k \n .op", c.params));
        EXPECT_THAT(run.Value("V(y)"), Within(c.output, 1e-6));
    }
}

TEST_P(SpecialFunction, ADelayedGateFollowsADcSweep) {
    const Results run = Simulate(R"(
        V1 a 0 0
        A1 a 0 0 0 0 0 y 0 and td=10n
        R1 y 0 1meg
        .dc V1 0 1 0.1
    )");
    EXPECT_NEAR(run.At("V(y)", 0.3), 0, 1e-6);
    EXPECT_NEAR(run.At("V(y)", 0.8), 1, 1e-5);
}

TEST_P(SpecialFunction, ASlewLimitedOutputRampsAtItsRiseAndFallTimes) {
    // 1 V in 10 ns up and in 20 ns down; the clamps take the drive exactly at 1 V and at 0 V.
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 a 0 PULSE(0 1 100n 1n 1n 200n 1u)
        A1 a 0 0 0 0 0 y 0 buf trise=10n tfall=20n
        R1 y 0 1meg
        .tran 0 600n 0 0.1n
    )");
    EXPECT_NEAR(run.At("V(y)", 107e-9) - run.At("V(y)", 104e-9), 0.3, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 250e-9), 1, 1e-6);
    EXPECT_NEAR(run.At("V(y)", 310e-9) - run.At("V(y)", 314e-9), 0.2, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 500e-9), 0, 1e-6);
}

TEST_P(SpecialFunction, TheCurrentsIntoAllPinsAddUpToZero) {
    const Results run = Simulate(R"(
        V1 clk 0 PULSE(0 1 0 10n 10n 490n 1u)
        A1 qn 0 clk 0 0 qn q 0 dflop td=20n tripdt=1n cout=10p
        R1 q 0 1k
        .tran 3u
    )");
    for (const double t : {0.3e-6, 1.2e-6, 2.5e-6}) {
        EXPECT_NEAR(run.At("I8(A1)", t) + run.At("I7(A1)", t) + run.At("I6(A1)", t), 0, 1e-9);
        EXPECT_NEAR(run.At("I7(A1)", t), -run.At("I(R1)", t), 1e-6);
    }
}

TEST_P(SpecialFunction, SenselessCombinationsAreRefused) {
    struct Case {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {"A1 a 0 0 0 0 0 y 0 nand", "Unknown special function name: \"nand\""},
        {"A1 a 0 0 0 0 0 y 0 ctosc", "Unknown special function name: \"ctosc\""},
        {"A1 a 0 0 0 0 0 y 0 Buf", "Unknown special function name: \"Buf\""},
        {"A1 a 0 0 0 0 0 y 0 and td=-1n", "A1: The delay td=-1e-09 must not be negative"},
        {"A1 a y 0 0 0 0 y 0 amp gbw=0", "A1: The gain-bandwidth product gbw=0 must be positive"},
        {"A1 a 0 0 0 0 0 y 0 and table=1,2,3", "a table needs to be followed by pairs"},
        {"A1 a 0 0 0 0 0 y 0 and tau=1n cout=1p", "Please specify only one of Cout and Tau"},
        {"A1 a 0 0 0 0 0 y 0 and tau=1n trise=1n",
         "Time constants and rise/fall times cannot be specified for the same part"},
        {"A1 a 0 0 0 0 0 y 0 and table=()", "Missing look-up table data."},
        {"A1 a 0 0 0 0 0 y 0 ota linear table=0,0,1,1", "Both Linear and TBL given for OTA"},
        {"A1 a 0 0 0 0 0 y 0 counter", "Missing value of cycles"},
        {"A1 a 0 0 0 0 0 y 0 switchyard td=1n", "The switch yard supplies no delay"},
        {"A1 a 0 0 0 0 0 y 0 modulator space=1k", "Missing mark frequency"},
        {"A1 a 0 0 0 0 0 y 0 samplehold", "either the S/H or CLK input must be connected"},
        {"A1 a 0 0 0 0 0 y 0 ota isource=1u isink=1u", "The source and sink currents must differ"},
        {"A1 a 0 a 0 0 0 y 0 samplehold iout=0", "The source and sink currents must differ"},
        {"A1 a 0 0 0 0 0 y 0 dac5 table=10k,0", "A resistance in the table is zero"},
        {"A1 a 0 0 0 0 0 y 0 buf powerup={Iq(R1)>0.4}",
         "A1: Unknown device current, Iq(R1), called"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_THAT(FailureOf(fmt::format("V1 a 0 1 \n {} \n R1 y 0 1k \n .op", c.element)),
                    HasSubstr(c.message));
    }
}

TEST_P(SpecialFunction, ACurrentSinkAloneKeepsAFiniteThreshold) {
    // The low state sinks 1 mA with no conductance; its level stays 0 V, so ref is 0.5 V.
    const Results run = Simulate(R"(
        V1 a 0 0.6
        A1 a 0 0 0 0 0 y 0 buf isink=-1m
        R1 y 0 1k
        .op
    )");
    EXPECT_NEAR(run.Value("V(y)"), 1000.0 / 1001, 1e-6);
}

}  // namespace
}  // namespace vorna
