// The digital kinds of the special-function device against figures worked out by hand: gates,
// the Schmitt trigger, the flip-flops, the counter and the switch yard.

#include "tests/engine/devices/basic/special_function_support.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(SpecialLogic);

TEST_P(SpecialLogic, AFlipFlopWithDOnItsComplementHalvesItsClock) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 clk 0 PULSE(0 1 0 10n 10n 490n 1u)
        A1 qn 0 clk 0 0 qn q 0 dflop td=20n tripdt=1n
        R1 q 0 1meg
        .tran 10u
    )");
    EXPECT_NEAR(LastPeriod(run, "V(q)", 0.5), 2e-6, 5e-9);
    // Each edge of q follows a rising clock edge, at 5 ns, by the delay.
    EXPECT_NEAR(RisingCrossings(run, "V(q)", 0.5).front(), 25e-9, 2e-9);
}

TEST_P(SpecialLogic, GatesDecideFromTheirConnectedInputs) {
    struct Case {
        const char* kind;
        const char* inputs;  // pins 1 to 5; 0 is pin 8 and so unconnected
        double output;
    };
    const Case cases[] = {
        {"and", "hi hi hi 0 0", 1},
        {"and", "hi lo hi 0 0", 0},
        {"and", "0 0 0 0 0", 1},
        {"or", "0 0 0 0 0", 0},
        {"or", "lo lo hi 0 0", 1},
        {"buf", "lo 0 0 0 0", 0},
        {"xor", "hi lo 0 0 0", 1},
        {"xor", "hi hi lo 0 0", 0},
        {"xor", "hi hi hi 0 0", 0},
        // Reset wins over set; preset and clear act without a clock.
        {"srflop", "hi lo 0 0 0", 1},
        {"srflop", "hi hi 0 0 0", 0},
        {"dflop", "lo 0 0 hi 0", 1},
        {"dflop", "hi 0 0 0 hi", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.inputs);
        const Results run = Simulate(
            fmt::format("Vh hi 0 1 \n Vl lo 0 0 \n A1 {} 0 y 0 {} \n R1 y 0 1meg \n .tran 1u",
                        c.inputs, c.kind));
        EXPECT_NEAR(run.At("V(y)", 1e-6), c.output * 1e6 / (1e6 + 1), 1e-6);
    }
}

TEST_P(SpecialLogic, ASchmittTriggerSwitchesAtItsTwoThresholds) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PWL(0 0 1m 5 2m 0)
        A1 in 0 0 0 0 0 y 0 schmitt vt=2.5 vh=0.5 tripdt=1u
        R1 y 0 1meg
        .tran 0 2m 0 1u
    )");
    // Up through 3 V at 0.6 ms, down through 2 V at 1.6 ms.
    EXPECT_NEAR(run.At("V(y)", 0.595e-3), 0, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 0.605e-3), 1, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 1.595e-3), 1, 1e-3);
    EXPECT_NEAR(run.At("V(y)", 1.605e-3), 0, 1e-3);
}

TEST_P(SpecialLogic, ACounterDividesByItsCycles) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 clk 0 PULSE(0 1 0 10n 10n 490n 1u)
        A1 clk 0 0 0 0 0 q 0 counter cycles=4 tripdt=1n
        R1 q 0 1meg
        .tran 20u
    )");
    EXPECT_NEAR(LastPeriod(run, "V(q)", 0.5), 4e-6, 5e-9);
}

TEST_P(SpecialLogic, ACounterPhasesItsSecondOutputAndItsPulsesAtPins4And5) {
    // Clock edges at 5 ns, 1.005 us, ...: at 4.5 us five are counted, so k = 1, then 2, 3, 0.
    // Pin 7 is high for k < 2, pin 6 for k - 1 (offset) and pin 5 for k - 1 (clkoffset) below
    // 2, pin 4 for k - 2 (twice the offset) below 2; the pulses are 1 mA into 1k.
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 clk 0 PULSE(0 1 0 10n 10n 490n 1u)
        A1 clk 0 0 p4 p5 q6 q7 0 counter cycles=4 offset=1 clkoffset=1 tripdt=1n
        R4 p4 0 1k
        R5 p5 0 1k
        R6 q6 0 1meg
        R7 q7 0 1meg
        A2 clk 0 0 0 r5 0 0 0 counter cycles=4 pseudo=4 iout=1m tripdt=1n
        R8 r5 0 1k
        .tran 0 8u 0 10n
    )");
    struct Case {
        const char* signal;
        int levels[4];  // at 4.5, 5.5, 6.5 and 7.5 us
    };
    const Case cases[] = {
        {"V(q7)", {1, 0, 0, 1}},
        {"V(q6)", {1, 1, 0, 0}},
        {"V(p5)", {1, 1, 0, 0}},
        {"V(p4)", {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(run.At(c.signal, 4.5e-6 + i * 1e-6), c.levels[i], 1e-3);
        }
    }
    // With pseudo = 4 the current is iout times a random number of the edge count / 4: 0.5 until
    // four edges are counted, then one number in [0, 1) from the fourth to the seventh edge.
    EXPECT_NEAR(run.At("V(r5)", 2.5e-6), 0.5, 1e-6);
    const double random = run.At("V(r5)", 4.5e-6);
    EXPECT_GE(random, 0);
    EXPECT_LT(random, 1);
    EXPECT_NEAR(run.At("V(r5)", 6.5e-6), random, 1e-6);
}

TEST_P(SpecialLogic, ASwitchYardSteersAlternatePulses) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PULSE(0 1 0.5u 10n 10n 490n 1u)
        A1 in 0 0 0 0 b a 0 switchyard tripdt=1n
        Ra a 0 1meg
        Rb b 0 1meg
        .tran 4u
    )");
    EXPECT_GT(run.At("V(b)", 0.75e-6), 0.99);
    EXPECT_LT(run.At("V(a)", 0.75e-6), 0.01);
    EXPECT_GT(run.At("V(a)", 1.75e-6), 0.99);
    EXPECT_LT(run.At("V(b)", 1.75e-6), 0.01);
    EXPECT_GT(run.At("V(b)", 2.75e-6), 0.99);
}

}  // namespace
}  // namespace vorna
