// The analog kinds of the special-function device against figures worked out by hand: the
// amplifier, the transconductance amplifier and the clamp.
#include <cmath>
#include <numbers>

#include "tests/engine/devices/basic/special_function_support.h"

namespace vorna {
namespace {

ENGINE_TEST_SUITE(SpecialAnalog);

TEST_P(SpecialAnalog, ATransconductorSaturatesAsATanh) {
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

TEST_P(SpecialAnalog, ALinearTransconductorMultipliesAndDivides) {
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

TEST_P(SpecialAnalog, AClosedOutputSwitchOfATransconductorLoadsItOnce) {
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

TEST_P(SpecialAnalog, ATransconductorsNoiseIsReferredThroughItsGain) {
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
    const double r2 = std::sqrt(kFourKT * 1e3) * gain;
    EXPECT_THAT(run.At("V(onoise)", 1e3), Within(std::sqrt(en * en + in * in + 2 * r2 * r2), 1e-3));
    EXPECT_THAT(run.At("V(a1.en)", 1e3), Within(en, 1e-3));
    EXPECT_THAT(run.At("V(a1.in)", 1e3), Within(in, 1e-3));
    EXPECT_NEAR(run.At("V(a1.icm)", 1e3), 0, 1e-12);
}

TEST_P(SpecialAnalog, ASaturatedAmplifierChargesItsOutputCapacitance) {
    // The defaults: saturated, the output is 10 V behind 1 ohm into 3e5/(1e6 2 pi) F.
    const Results run = Simulate(R"(
        V1 in 0 PULSE(0 1 0 1n)
        A1 out in 0 0 0 0 out 0 amp
        .tran 0 2m 0 1u
    )");
    const double cout = 3e5 / (1e6 * 2 * std::numbers::pi);
    EXPECT_THAT(run.At("V(out)", 1e-3), Within(10 * (1 - std::exp(-1e-3 / cout)), 2e-3));
}

TEST_P(SpecialAnalog, AnAmplifierWorksAboutItsPin8) {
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

TEST_P(SpecialAnalog, AVaristorClampsAtTheLevelOfItsInput) {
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

}  // namespace
}  // namespace vorna
