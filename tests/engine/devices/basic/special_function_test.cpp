// The special-function device against figures worked out by hand from its equations.
#include <cmath>
#include <numbers>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::HasSubstr;

ENGINE_TEST_SUITE(SpecialFunction);

/// The times at which a saved signal rises through `level`, between stored points.
std::vector<double> RisingCrossings(const Results& run, std::string_view name, double level) {
    const std::vector<double> time = run.Values("time");
    const std::vector<double> value = run.Values(name);
    std::vector<double> crossings;
    for (size_t i = 1; i < time.size(); ++i) {
        if (value[i - 1] < level && value[i] >= level) {
            const double share = (level - value[i - 1]) / (value[i] - value[i - 1]);
            crossings.push_back(time[i - 1] + share * (time[i] - time[i - 1]));
        }
    }
    return crossings;
}

double LastPeriod(const Results& run, std::string_view name, double level) {
    const std::vector<double> crossings = RisingCrossings(run, name, level);
    if (crossings.size() < 2) return 0;
    return crossings.back() - crossings[crossings.size() - 2];
}

constexpr std::string_view kNoCompression = ".options plotwinsize=0\n";

TEST_P(SpecialFunction, AFlipFlopWithDOnItsComplementHalvesItsClock) {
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

/// The time of the first stored point at which a signal is at or above `level`.
double FirstPointAtOrAbove(const Results& run, std::string_view name, double level) {
    const std::vector<double> time = run.Values("time");
    const std::vector<double> value = run.Values(name);
    for (size_t i = 0; i < time.size(); ++i) {
        if (value[i] >= level) return time[i];
    }
    return HUGE_VAL;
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

TEST_P(SpecialFunction, AControllersEnableAndFeedbackCrossingsAreLandedOn) {
    // Without tripdt nothing refuses a step across a threshold: the step control predicts the
    // crossing from the last points and puts a time point on it. Whether the decision changes on
    // that point or on the next depends on the last digit of the input there.
    settings.extraSpecialFunctions = true;
    const auto landsOn = [](const Results& run, double crossing) {
        const std::vector<double> time = run.Values("time");
        const auto point = std::ranges::find_if(
            time, [&](double t) { return std::abs(t - crossing) < 1e-12 * crossing; });
        EXPECT_NE(point, time.end()) << "no time point at " << crossing;
    };
    const Results enable = Simulate(std::string(kNoCompression) + R"(
        V4 en 0 PWL(0 0 10u 2.03)
        A1 0 0 0 en 0 0 sw 0 onoffctl minon=1u maxon=2u minoff=1u vt=1 vh=0.1
        R1 sw 0 1meg
        .tran 10u
    )");
    // Enabled at 1.1 V.
    landsOn(enable, 1.1 / 2.03 * 10e-6);
    const Results feedback = Simulate(std::string(kNoCompression) + R"(
        Vclk clk 0 PULSE(0 1 0 1n 1n 500n 1u)
        Vs s 0 PULSE(0 1 5n 990n 5n 0 1u)
        Ve e 0 0.3
        A1 clk s 0 0 e 0 sw 0 pwmctl
        R1 sw 0 1meg
        .tran 10u
    )");
    // The sensed ramp reaches 0.3 V 302 ns into each period.
    landsOn(feedback, 8.302e-6);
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

TEST_P(SpecialFunction, GatesDecideFromTheirConnectedInputs) {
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

TEST_P(SpecialFunction, ASchmittTriggerSwitchesAtItsTwoThresholds) {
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

TEST_P(SpecialFunction, ACounterDividesByItsCycles) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 clk 0 PULSE(0 1 0 10n 10n 490n 1u)
        A1 clk 0 0 0 0 0 q 0 counter cycles=4 tripdt=1n
        R1 q 0 1meg
        .tran 20u
    )");
    EXPECT_NEAR(LastPeriod(run, "V(q)", 0.5), 4e-6, 5e-9);
}

TEST_P(SpecialFunction, ACounterPhasesItsSecondOutputAndItsPulsesAtPins4And5) {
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

TEST_P(SpecialFunction, ASwitchYardSteersAlternatePulses) {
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

TEST_P(SpecialFunction, ATransconductorSaturatesAsATanh) {
    const std::string cards = R"(
        V1 in 0 10m ac 1
        A1 0 in 0 0 0 0 out 0 ota g=1m iout=10u
        R1 out 0 100k
    )";
    // 10 uA tanh(1m / 10u * 10 mV) into 100k, and the slope of that, 100 sech^2(1).
    EXPECT_THAT(Simulate(cards + ".op").Value("V(out)"), Within(std::tanh(1.0), 1e-5));
    const double sech = 1 / std::cosh(1.0);
    EXPECT_THAT(Simulate(cards + ".ac list 1k").Ac("V(out)", 1e3), Within(100 * sech * sech, 1e-4));
    const Results off = Simulate(cards +
                                 "A2 0 in 0 0 0 0 out2 0 ota g=1m powerup={0}\n"
                                 "R2 out2 0 100k \n .op");
    EXPECT_NEAR(off.Value("V(out2)"), 0, 1e-9);
}

TEST_P(SpecialFunction, ALinearTransconductorMultipliesAndDivides) {
    // 1 mS times V(3) - V(4), or 2 over it, times 0.2 V into 1k; a divisor of 0 counts as 1 mV.
    const std::string cards = R"(
        V1 in 0 0.2
        V2 a 0 3
        V3 d 0 4 ac 1
        V4 z 0 0
        V5 small 0 1u
        A1 0 in a 0 0 0 m1 0 ota linear g=1m
        A2 0 in d 0 0 0 m2 0 ota linear g=1m reciprocal=2
        A3 0 small z 0 0 0 m3 0 ota linear g=1m reciprocal=2
        R1 m1 0 1k
        R2 m2 0 1k
        R3 m3 0 1k
    )";
    const Results op = Simulate(cards + ".op");
    EXPECT_THAT(op.Value("V(m1)"), Within(0.6, 1e-6));
    EXPECT_THAT(op.Value("V(m2)"), Within(0.1, 1e-6));
    EXPECT_THAT(op.Value("V(m3)"), Within(2e-3, 1e-6));
    // The slope of 1 mS * 2 / V(d) * 0.2 V at 4 V is -25 uS.
    EXPECT_THAT(Simulate(cards + ".ac list 1k").Ac("V(m2)", 1e3), Within(-0.025, 1e-6));
}

TEST_P(SpecialFunction, AClosedOutputSwitchOfATransconductorLoadsItOnce) {
    // 0.7 V at the multiplier input closes the 1k switch from the output to pin 8.
    const Results run = Simulate(R"(
        Vm m 0 0.7
        I1 0 out 0 ac 1m
        A1 0 0 m 0 0 0 out 0 ota g=1m rmux=1k vlow=-2
        .ac list 1k
    )");
    EXPECT_THAT(run.Ac("V(out)", 1e3), Within(1.0, 1e-6));
    // The switch's control has no small-signal gain, even with a signal at the input.
    const Results control = Simulate(R"(
        Vm m 0 0.7 ac 1
        Vi in 0 10m
        A1 0 in m 0 0 0 out 0 ota g=1m iout=10u rmux=10
        R1 out 0 100k
        .ac list 1k
    )");
    EXPECT_NEAR(std::abs(control.Ac("V(out)", 1e3)), 0, 1e-12);
}

TEST_P(SpecialFunction, ATransconductorsNoiseIsReferredThroughItsGain) {
    // At its centre the OTA has 1 mS; en = 1 nV, in = 2 pA and incm = 3 pA over a 100k load and
    // 1k at each input; the output sits between its clamps at -2 and 2 V. No corner frequencies.
    const Results run = Simulate(R"(
        V1 a 0 0
        R2 a inp 1k
        R3 0 inn 1k
        A1 inn inp 0 0 0 0 out 0 ota g=1m iout=10u vlow=-2 en=1n in=2p incm=3p
        R1 out 0 100k noiseless
        .noise V(out) V1 list 1k
    )");
    const double gain = 1e-3 * 100e3;
    const double en = 1e-9 * gain;
    // A current between the inputs gives a difference of 2k times it; one into both, none.
    const double in = 2e-12 * 2e3 * gain;
    const double r2 = std::sqrt(4 * 1.3806503e-23 * 300.15 * 1e3) * gain;
    EXPECT_THAT(run.At("V(onoise)", 1e3), Within(std::sqrt(en * en + in * in + 2 * r2 * r2), 1e-3));
    EXPECT_THAT(run.At("V(a1.en)", 1e3), Within(en, 1e-3));
    EXPECT_THAT(run.At("V(a1.in)", 1e3), Within(in, 1e-3));
    EXPECT_NEAR(run.At("V(a1.icm)", 1e3), 0, 1e-12);
}

TEST_P(SpecialFunction, ASaturatedAmplifierChargesItsOutputCapacitance) {
    // The defaults: saturated, the output is 10 V behind 1 ohm into 3e5/(1e6 2 pi) F.
    const Results run = Simulate(R"(
        V1 in 0 PULSE(0 1 0 1n)
        A1 out in 0 0 0 0 out 0 amp
        .tran 0 2m 0 1u
    )");
    const double cout = 3e5 / (1e6 * 2 * std::numbers::pi);
    EXPECT_THAT(run.At("V(out)", 1e-3), Within(10 * (1 - std::exp(-1e-3 / cout)), 2e-3));
}

TEST_P(SpecialFunction, AnAmplifierWorksAboutItsPin8) {
    // Pin 8 at 2 V: 10 uV in gives 10 tanh(3e4 * 10 uV) above it, no input gives pin 8 itself.
    // With gbw = 1e12 the pole's time constant is 1 ohm times 3e5 / (1e12 2 pi) F, 48 ns.
    const Results run = Simulate(R"(
        V8 r 0 2
        V1 inn 0 1
        V2 inp 0 1.00001
        A1 inn inp 0 0 0 0 out r amp gbw=1e12
        A2 inn inn 0 0 0 0 out2 r amp gbw=1e12
        R1 out 0 1meg
        R2 out2 0 1meg
        .tran 0 2u 0 10n
    )");
    EXPECT_NEAR(run.At("V(out)", 2e-6), 2 + 10 * std::tanh(0.3), 1e-5);
    EXPECT_NEAR(run.At("V(out2)", 2e-6), 2, 1e-5);
}

TEST_P(SpecialFunction, AVaristorClampsAtTheLevelOfItsInput) {
    const Results run = Simulate(R"(
        V1 ctl 0 3
        V2 src 0 10
        R1 src out 1k
        A1 0 ctl 0 0 0 0 out 0 varistor rclamp=0.001
        .op
    )");
    EXPECT_NEAR(run.Value("V(out)"), 3, 0.02);

    // A source of s behind 1k against the 1 ohm clamp at L: (s / 1k + L / 1 ohm) / 1.001 S.
    struct Case {
        double control, source;
        const char* params;
        double level;
    };
    const Case cases[] = {
        {3, 10, "", 3},              // g |V(2) - V(1)|
        {3, -10, "", -3},            // and symmetric about pin 8
        {3, 10, "reciprocal=6", 2},  // g 6 / |V(2) - V(1)|
        {0.3, 10, "vt=0.5", 0},      // below vt the clamp collapses onto pin 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        const Results clamped =
            Simulate(fmt::format("V1 ctl 0 {} \n V2 src 0 {} \n R1 src out 1k \n A1 0 ctl 0 0 0 0 "
                                 "out 0 varistor {} \n .op",
                                 c.control, c.source, c.params));
        EXPECT_NEAR(clamped.Value("V(out)"), (c.source / 1e3 + c.level) / 1.001, 1e-6);
    }
}

TEST_P(SpecialFunction, AnOscillatorChargesAtOneAmpereAndDischargesAtNine) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        C1 ct 0 1u
        A1 ct 0 0 0 0 dis chg 0 ctosc tripdt=1n
        R1 chg 0 1meg
        .tran 10u
    )");
    // 0.7 V between the thresholds of 1 V and 1.7 V, at 1 A up and 9 A down.
    EXPECT_THAT(LastPeriod(run, "V(chg)", 0.5), Within(0.7e-6 + 0.7e-6 / 9, 2e-3));
    EXPECT_GT(run.Min("V(ct)", 2e-6), 0.999);
    EXPECT_LT(run.Max("V(ct)", 2e-6), 1.701);
}

TEST_P(SpecialFunction, WithoutTripdtTheOscillatorPeriodIsAsGoodAsTheToleranceAllows) {
    // Nothing refuses a step across a trip point without tripdt: the switch falls on the point
    // after the one that the prediction lands on, so the period is long by a share of the step
    // that the capacitor's truncation error allows, and tightening reltol removes it.
    settings.extraSpecialFunctions = true;
    const double handValue = 0.7e-6 + 0.7e-6 / 9;
    auto period = [&](std::string_view reltol) {
        return LastPeriod(
            Simulate(std::string(kNoCompression) + ".options reltol=" + std::string(reltol) + R"(
            C1 ct 0 1u
            A1 ct 0 0 0 0 dis chg 0 ctosc
            R1 chg 0 1meg
            .tran 10u
        )"),
            "V(chg)", 0.5);
    };
    const double loose = period("1e-3");
    const double tight = period("1e-5");
    EXPECT_GT(loose, handValue);
    EXPECT_LT(loose, 1.1 * handValue);
    EXPECT_THAT(tight, Within(handValue, 0.02));
    EXPECT_LT(tight, loose);
}

TEST_P(SpecialFunction, AnOscillatorsCurrentsFollowItsResistorFrequencyInputAndFoldback) {
    settings.extraSpecialFunctions = true;
    // 0.7 V between the trip points; the charge current is |icharge| times the timing current
    // and the frequency factor, and the discharge current nine times it. The capacitance keeps
    // the slopes those of the default at 1 uF, so that tripdt costs as little.
    const double viaResistor = 1.69 / 10100;
    const struct {
        const char *pin2, *pin3, *words;
        double capacitance, charge, discharge;
    } cases[] = {
        {"rt", "0", "", 1e-9, viaResistor, 9 * viaResistor},
        {"0", "0", "freqmult={2}", 2e-6, 2, 18},
        {"0", "f", "", 2e-6, 2, 18},
        {"0", "f", "table=0,1,1,3", 3e-6, 3, 27},
        {"0", "0", "foldback={0.5}", 1e-6, 0.5, 9},
        {"0", "0", "foldback={-0.5}", 1e-6, 1, 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.pin2, c.pin3, c.words));
        const Results run = Simulate(fmt::format(R"(
            .options plotwinsize=0
            C1 ct 0 {}
            R2 rt 0 10k
            V3 f 0 2
            A1 ct {} {} 0 0 dis chg 0 ctosc tripdt=1n {}
            R1 chg 0 1meg
            .tran {}
        )",
                                                 c.capacitance, c.pin2, c.pin3, c.words,
                                                 40 * c.capacitance * 0.7 / c.charge));
        const double period = c.capacitance * 0.7 * (1 / c.charge + 1 / c.discharge);
        EXPECT_THAT(LastPeriod(run, "V(chg)", 0.5), Within(period, 3e-3));
        if (c.pin2[0] == 'r') {
            EXPECT_THAT(run.Max("I(R2)"), Within(viaResistor, 1e-6));
        }
    }
}

TEST_P(SpecialFunction, ADisabledOscillatorPullsItsCapacitorDownToTheLowerTripPoint) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        C1 ct 0 1u IC=1.5
        V4 en 0 PWL(0 1 3u 1 3.01u -1)
        A1 ct 0 0 en 0 dis chg 0 ctosc tripdt=1n
        R1 chg 0 1meg
        .tran 20u uic
    )");
    EXPECT_THAT(run.At("V(ct)", 20e-6), Within(1, 1e-4));
    EXPECT_GT(run.Min("V(ct)", 5e-6), 1 - 1e-4);
    EXPECT_EQ(run.Max("V(chg)", 5e-6), 0);
}

TEST_P(SpecialFunction, AnOnOffControllerHoldsItsMinimumTimesAgainstItsFeedback) {
    settings.extraSpecialFunctions = true;
    // The feedback input is high (off) from 5.2 to 5.5 us, 6 to 7 us and after 7.3 us.
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V3 fb 0 PWL(0 -1 5.2u -1 5.201u 1 5.5u 1 5.501u -1 6u -1 6.001u 1 7u 1 7.001u -1
        + 7.3u -1 7.301u 1)
        A1 0 0 fb 0 0 0 sw 0 onoffctl minon=1u minoff=1u tripdt=1n
        R1 sw 0 1meg
        .tran 10u
    )");
    // Off at 5.2 us; the low feedback at 5.5 us falls within the minimum off time. On again at
    // 7 us, and kept on for its minimum on time although the feedback is high from 7.3 us.
    EXPECT_LT(run.At("V(sw)", 5.3e-6), 1e-3);
    EXPECT_LT(run.At("V(sw)", 5.9e-6), 1e-3);
    EXPECT_LT(run.At("V(sw)", 6.9e-6), 1e-3);
    EXPECT_GT(run.At("V(sw)", 7.1e-6), 0.999);
    EXPECT_GT(run.At("V(sw)", 7.9e-6), 0.999);
    EXPECT_LT(run.At("V(sw)", 8.1e-6), 1e-3);
    EXPECT_EQ(RisingCrossings(run, "V(sw)", 0.5).size(), 2u);
}

TEST_P(SpecialFunction, AnOnOffControllerDividesItsOffTimeByItsProgrammingVoltage) {
    settings.extraSpecialFunctions = true;
    // The divisor is at least 1 mV.
    for (const double programming : {0.5e-3, 2e-3}) {
        SCOPED_TRACE(programming);
        const Results run = Simulate(fmt::format(R"(
            .options plotwinsize=0
            V2 p2 0 {}
            A1 0 p2 0 0 0 0 sw 0 onoffctl minon=1n maxon=1u minoff=1n tripdt=1n
            R1 sw 0 1meg
            .tran 20u
        )",
                                                 programming));
        const double off = 1e-9 / std::max(programming, 1e-3);
        EXPECT_NEAR(LastPeriod(run, "V(sw)", 0.5), 1e-6 + off, 5e-9);
    }
}

TEST_P(SpecialFunction, AnOnOffControllersRampRisesOverMaximumOnAndFallsOverMinimumOff) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        A1 0 0 0 0 0 ramp sw 0 onoffctl minon=1u maxon=2u minoff=1u tripdt=1n
        R1 sw 0 1meg
        R2 ramp 0 1meg
        .tran 0 20u 0 5n
    )");
    // On from 12 us to 14 us, then off to 15 us; the ramp spans -1 to 1 V.
    const double start = RisingCrossings(run, "V(sw)", 0.5)[4];
    EXPECT_NEAR(start, 12e-6, 5e-9);
    const double load = 1e6 / (1e6 + 1);
    for (const auto& [t, ramp] : {std::pair{0.5e-6, -0.5}, {1.5e-6, 0.5}, {2.5e-6, 0.0}}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(run.At("V(ramp)", start + t), ramp * load, 5e-3);
    }
}

TEST_P(SpecialFunction, AnOnOffControllerKeepsItsMaximumOnAndMinimumOffTimes) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        A1 0 0 0 0 0 0 sw 0 onoffctl minon=1u maxon=2u minoff=1u tripdt=1n
        R1 sw 0 1meg
        .tran 20u
        .meas tran duty AVG V(sw) FROM 2u TO 20u
    )");
    EXPECT_NEAR(LastPeriod(run, "V(sw)", 0.5), 3e-6, 5e-9);
    EXPECT_THAT(run.log, HasSubstr("duty: AVG(V(sw))=0.666"));
}

TEST_P(SpecialFunction, AClockedControllerTurnsOffWhereTheSensedRampMeetsTheError) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(R"(
        Vclk clk 0 PULSE(0 1 0 1n 1n 500n 1u)
        Vs s 0 PULSE(0 1 5n 990n 5n 0 1u)
        Ve e 0 0.3
        A1 clk s 0 0 e 0 sw 0 pwmctl tripdt=1n
        R1 sw 0 1meg
        .tran 10u
        .meas tran duty AVG V(sw) FROM 2u TO 10u
    )");
    // On at the clock edge (0.5 ns), off when the ramp reaches 0.3 V (302 ns).
    EXPECT_THAT(run.log, HasSubstr("duty: AVG(V(sw))=0.301"));
}

TEST_P(SpecialFunction, AClockedControllerTurnsOnOnlyAtAClockEdge) {
    settings.extraSpecialFunctions = true;
    const auto controller = [&](std::string_view clock, std::string_view words) {
        return Simulate(fmt::format(R"(
            Vclk clk 0 {}
            Ve e 0 0.3
            A1 clk 0 0 0 e 0 sw 0 pwmctl tripdt=1n {}
            R1 sw 0 1meg
            .tran 10u
        )",
                                    clock, words));
    };
    EXPECT_EQ(controller("0", "").Max("V(sw)"), 0);
    // With fullduty and the error signal above the sensed one it stays on while the clock is low.
    const Results full = controller("PULSE(0 1 1u 1n 1n 500n 1u)", "fullduty");
    EXPECT_LT(full.At("V(sw)", 0.9e-6), 1e-3) << "off before the first edge";
    EXPECT_GT(full.Min("V(sw)", 1.1e-6), 0.999);
}

TEST_P(SpecialFunction, AClockedControllerWithCyclesStaysOnOverThemAndWrapsToTheFirst) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        Vclk clk 0 PULSE(0 1 1u 1n 1n 500n 1u)
        Ve e 0 0.3
        A1 clk 0 0 0 e 0 sw 0 pwmctl tripdt=1n cycles={2}
        R1 sw 0 1meg
        .tran 20u
    )");
    // On at the edges at 1, 3, 5 us; the count of 2 treats the clock as high until the second
    // edge, so it turns off as the clock falls after that one, and the third edge counts as 1.
    const std::vector<double> rises = RisingCrossings(run, "V(sw)", 0.5);
    ASSERT_GE(rises.size(), 3u);
    EXPECT_NEAR(rises[1], 3e-6, 2e-9);
    EXPECT_NEAR(rises[2], 5e-6, 2e-9);
    EXPECT_GT(run.At("V(sw)", 2.4e-6), 0.999);
    EXPECT_LT(run.At("V(sw)", 2.6e-6), 1e-3);
}

TEST_P(SpecialFunction, AModulatorRunsBetweenSpaceAndMark) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 f 0 0.5
        A1 f 0 0 0 0 0 out 0 modulator mark=2k space=1k
        R1 out 0 1meg
        .tran 0 5m 0 5u
    )");
    EXPECT_THAT(LastPeriod(run, "V(out)", 0), Within(1 / 1.5e3, 1e-3));
    EXPECT_THAT(run.Max("V(out)", 1e-3), Within(1, 1e-3));
}

TEST_P(SpecialFunction, ADisabledModulatorHoldsBothOutputsLow) {
    const Results run = Simulate(R"(
        V3 en 0 0
        A1 0 0 en 0 0 cos sin 0 modulator mark=2k space=1k
        R1 sin 0 1meg
        R2 cos 0 1meg
        .tran 1m
    )");
    for (const char* output : {"V(sin)", "V(cos)"}) {
        EXPECT_NEAR(run.Max(output), -1, 1e-5) << output;
        EXPECT_NEAR(run.Min(output), -1, 1e-5) << output;
    }
}

TEST_P(SpecialFunction, AProgrammableResistorTakesItsResistanceFromItsCode) {
    const struct {
        const char* inputs;  // pins 1 to 5, least significant first
        const char* table;
        double ohms;
    } cases[] = {
        {"0 0 0 0 0", "", 6666.67},
        {"hi hi hi hi hi", "", 80000},
        {"hi 0 0 0 hi", "", 17777.78},
        {"0 hi hi hi hi", "", 64000},
        {"hi 0 0 hi 0", "table=1k,2k,3k,4k", 4000},
        {"0 hi 0 0 0", "table=1k,2k,3k,4k", 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inputs) + " " + c.table);
        const Results run = Simulate(
            fmt::format("Vh hi 0 1 \n A1 {} 0 r 0 dac5 {} \n I1 0 r 1m \n .op", c.inputs, c.table));
        EXPECT_THAT(run.Value("V(r)"), Within(c.ohms * 1e-3, 1e-6));
    }
}

TEST_P(SpecialFunction, APhaseDetectorPumpsForTheLeadOfItsReference) {
    // 100 uA for the lead of every microsecond: pumping up when the reference leads, down when
    // the feedback does.
    const struct {
        const char *reference, *feedback;
        double mean;
    } cases[] = {{"0", "100n", 10e-6}, {"200n", "0", -20e-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mean);
        const Results run = Simulate(fmt::format(R"(
            V1 ref 0 PULSE(0 1 {} 1n 1n 499n 1u)
            V2 fb 0 PULSE(0 1 {} 1n 1n 499n 1u)
            A1 ref fb 0 0 0 0 out 0 phasedet tripdt=1n
            R1 out 0 1k
            .tran 0 10u 0 10n
            .meas tran pumped AVG I(R1) FROM 2u TO 10u
        )",
                                                 c.reference, c.feedback));
        EXPECT_THAT(run.log, HasSubstr(fmt::format("pumped: AVG(I(R1))={:g} ", c.mean)));
    }
}

TEST_P(SpecialFunction, ASerialDacTakesTheByteSentToIt) {
    // 0xA5 and 0x3C, most significant bit first, clocked in on rising edges while the chip select
    // is low: the ninth bit begins the next byte.
    std::string data = "0 0";
    int last = 0;
    for (int i = 0; const int bit : {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0}) {
        const double t = 5.7 + i++;
        data += fmt::format(" {}u {} {}u {}", t, last, t + 0.01, bit);
        last = bit;
    }
    const Results run = Simulate(fmt::format(R"(
        Vcs cs 0 PWL(0 1 5.5u 1 5.51u 0 23u 0 23.01u 1)
        Vck ck 0 PULSE(0 1 6u 10n 10n 490n 1u 16)
        Vd d 0 PWL({})
        A1 cs ck d 0 io 0 0 0 spidac
        R1 io 0 1k
        .tran 0 25u 0 10n
    )",
                                             data));
    EXPECT_THAT(run.At("V(io)", 4e-6), Within(128 * 50e-3 / 255, 1e-4)) << "the start-up code";
    // The eighth rise is at 13 us and the sixteenth at 21 us.
    EXPECT_THAT(run.At("V(io)", 12.8e-6), Within(128 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 13.8e-6), Within(0xA5 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 20.8e-6), Within(0xA5 * 50e-3 / 255, 1e-4));
    EXPECT_THAT(run.At("V(io)", 24e-6), Within(0x3C * 50e-3 / 255, 1e-4));
}

TEST_P(SpecialFunction, ASerialDacThatIsNeverSelectedCountsClockEdges) {
    // Counting by 4 from 128; a data input that has been low counts down and stops at 0.
    const struct {
        int data, rises, code;
    } cases[] = {{1, 10, 168}, {1, 33, 4}, {0, 10, 88}, {0, 40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} rises with data {}", c.rises, c.data));
        const Results run = Simulate(fmt::format(R"(
            Vcs cs 0 1
            Vd d 0 {}
            Vck ck 0 PULSE(0 1 6u 10n 10n 240n 500n {})
            A1 cs ck d 0 io 0 0 0 spidac
            R1 io 0 1k
            .tran 0 30u 0 10n
        )",
                                                 c.data, c.rises));
        EXPECT_NEAR(run.At("V(io)", 29e-6), c.code * 50e-3 / 255, 1e-7);
    }
}

TEST_P(SpecialFunction, ABusDacTakesTheDataOfAFrameToItsAddress) {
    // A start condition, then address 0x58, write, acknowledge, command, acknowledge, data 0x7C
    // and acknowledge, each bit clocked on a rising edge. Bit 7 of the command turns it off.
    const auto send = [&](int command) {
        std::vector<int> frame;
        const auto append = [&](int value, int bits) {
            for (int i = bits - 1; i >= 0; --i) frame.push_back((value >> i) & 1);
        };
        append(0x58, 7);
        append(0, 2);
        append(command, 8);
        append(0, 1);
        append(0x7C, 8);
        append(0, 1);
        std::string clock = "0 1 6.5u 1 6.51u 0", data = "0 1 6u 1 6.01u 0";
        int last = 0;
        for (int k = 0; k < std::ssize(frame); ++k) {
            data += fmt::format(" {}u {} {}u {}", 6.7 + k, last, 6.71 + k, frame[k]);
            last = frame[k];
            clock += fmt::format(" {}u 0 {}u 1 {}u 1 {}u 0", 7 + k, 7.01 + k, 7.5 + k, 7.51 + k);
        }
        return Simulate(fmt::format(R"(
            Vck ck 0 PWL({})
            Vd d 0 PWL({})
            A1 d ck 0 0 io 0 on 0 smbusdac
            R1 io 0 1k
            R2 on 0 1meg
            .tran 0 40u 0 10n
        )",
                                    clock, data));
    };
    const Results on = send(0);
    EXPECT_NEAR(on.At("V(io)", 30e-6), 0, 1e-9) << "the start-up data byte is 0";
    EXPECT_THAT(on.At("V(io)", 39e-6), Within(0x7C * 100e-3 / 252, 1e-4));
    EXPECT_GT(on.At("V(on)", 39e-6), 0.99);
    const Results off = send(0x80);
    EXPECT_GT(off.At("V(on)", 30e-6), 0.99);
    EXPECT_NEAR(off.At("V(io)", 39e-6), 0, 1e-9);
    EXPECT_LT(off.At("V(on)", 39e-6), 0.01);
}

TEST_P(SpecialFunction, AHeldSampleDroopsWithItsTimeConstant) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 5
        V2 track 0 PWL(0 1 0.1m 1 0.1001m 0)
        A1 in 0 0 track 0 0 out 0 samplehold tau=1m
        R1 out 0 1meg
        .tran 0 1.2m 0 1u
    )");
    const double load = 1e6 / (1e6 + 1000);
    EXPECT_NEAR(run.At("V(out)", 0.05e-3), 5 * load, 1e-3) << "tracking";
    // Held from 0.10005 ms on.
    EXPECT_THAT(run.At("V(out)", 1.10005e-3), Within(5 * std::exp(-1.0) * load, 2e-3));
}

TEST_P(SpecialFunction, ASampleAndHoldTakesItsInputAtRisingClockEdges) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 in 0 PWL(0 0 10u 10)
        V2 clk 0 PULSE(0 1 2u 10n 10n 1u 4u)
        A1 in 0 clk 0 0 0 out 0 samplehold
        R1 out 0 1meg
        .tran 0 10u 0 10n
    )");
    // Rising edges cross 0.5 V at 2.005 us and 6.005 us, when the input is at 1 V per us.
    EXPECT_NEAR(run.At("V(out)", 5e-6), 2.005 * 1e6 / (1e6 + 1000), 0.01);
    EXPECT_NEAR(run.At("V(out)", 9e-6), 6.005 * 1e6 / (1e6 + 1000), 0.01);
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
