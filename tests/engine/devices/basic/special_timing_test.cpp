// The timing kinds of the special-function device against figures worked out by hand: the
// oscillator, the on-time/off-time and clocked controllers and the modulator.
#include <cmath>

#include "tests/engine/devices/basic/special_function_support.h"

namespace vorna {
namespace {

using testing::HasSubstr;

ENGINE_TEST_SUITE(SpecialTiming);

TEST_P(SpecialTiming, AControllersEnableAndFeedbackCrossingsAreLandedOn) {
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

TEST_P(SpecialTiming, AnOscillatorChargesAtOneAmpereAndDischargesAtNine) {
    settings.extraSpecialFunctions = true;
    const Results run = Simulate(std::string(kNoCompression) + R"(
        C1 ct 0 1u
        A1 ct 0 0 0 0 dis chg 0 ctosc tripdt=1n
        R1 chg 0 1meg
        .tran 10u
    )");
    // 0.7 V between the thresholds of 1 V and 1.7 V, at 1 V/us up and 9 V/us down. A step of up
    // to tripdt may cross a threshold: 9 mV below the lower one, which takes 9 ns more to charge
    // back, and 1 mV above the upper one; at most 11.1 ns more a period. Each edge of the output
    // is read within such a step, 1 ns either way.
    const double period = 0.7e-6 + 0.7e-6 / 9;
    EXPECT_THAT(LastPeriod(run, "V(chg)", 0.5),
                testing::AllOf(testing::Ge(period - 1e-9), testing::Le(period + 12.1e-9)));
    EXPECT_GT(run.Min("V(ct)", 2e-6), 0.991);
    EXPECT_LT(run.Max("V(ct)", 2e-6), 1.701);
}

TEST_P(SpecialTiming, WithoutTripdtTheOscillatorPeriodIsAsGoodAsTheToleranceAllows) {
    // Nothing refuses a step across a trip point without tripdt: the switch falls on the point
    // after the one that the prediction lands on, so the period is long by a share of the step
    // that the capacitor's truncation error allows, and tightening reltol removes it. That share
    // changes from period to period with where the points fall, so the periods after the first
    // are taken together.
    settings.extraSpecialFunctions = true;
    const double handValue = 0.7e-6 + 0.7e-6 / 9;
    auto period = [&](std::string_view reltol) {
        return MeanPeriod(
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

TEST_P(SpecialTiming, AnOscillatorsCurrentsFollowItsResistorFrequencyInputAndFoldback) {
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

TEST_P(SpecialTiming, ADisabledOscillatorPullsItsCapacitorDownToTheLowerTripPoint) {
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

TEST_P(SpecialTiming, AnOnOffControllerHoldsItsMinimumTimesAgainstItsFeedback) {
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

TEST_P(SpecialTiming, AnOnOffControllerDividesItsOffTimeByItsProgrammingVoltage) {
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

TEST_P(SpecialTiming, AnOnOffControllersRampRisesOverMaximumOnAndFallsOverMinimumOff) {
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

TEST_P(SpecialTiming, AnOnOffControllerKeepsItsMaximumOnAndMinimumOffTimes) {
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

TEST_P(SpecialTiming, AClockedControllerTurnsOffWhereTheSensedRampMeetsTheError) {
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

TEST_P(SpecialTiming, AClockedControllerTurnsOnOnlyAtAClockEdge) {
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

TEST_P(SpecialTiming, AClockedControllerWithCyclesStaysOnOverThemAndWrapsToTheFirst) {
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

TEST_P(SpecialTiming, AModulatorRunsBetweenSpaceAndMark) {
    const Results run = Simulate(std::string(kNoCompression) + R"(
        V1 f 0 0.5
        A1 f 0 0 0 0 0 out 0 modulator mark=2k space=1k
        R1 out 0 1meg
        .tran 0 5m 0 5u
    )");
    EXPECT_THAT(LastPeriod(run, "V(out)", 0), Within(1 / 1.5e3, 1e-3));
    EXPECT_THAT(run.Max("V(out)", 1e-3), Within(1, 1e-3));
}

TEST_P(SpecialTiming, ADisabledModulatorHoldsBothOutputsLow) {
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

}  // namespace
}  // namespace vorna
