#include <numbers>

#include "tests/engine/support/model_checker.h"

namespace vorna {
namespace {

using testing::HasSubstr;

MODEL_TEST_SUITE(Switches);

/// The first stored time after `from` at which `variable` has passed `level`, and the one before.
std::pair<double, double> Crossing(const Results& run, std::string_view variable, double level,
                                   double from) {
    const std::vector<double> times = run.Values("time");
    const std::vector<double> values = run.Values(variable);
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i] > from && (values[i - 1] - level) * (values[i] - level) < 0) {
            return {times[i - 1], times[i]};
        }
    }
    ADD_FAILURE() << variable << " never passes " << level;
    return {};
}

/// Control c, output from a through the switch to out, and 1 kΩ to ground.
std::string Switched(std::string_view control, std::string_view model, std::string_view analysis,
                     std::string_view instance = "") {
    return fmt::format(
        "V1 c 0 {}\n V2 a 0 1\n S1 a out c 0 sm {}\n R1 out 0 1k\n .model sm {}\n {}", control,
        instance, model, analysis);
}

TEST_P(Switches, HysteresisTimesTheTransitionsWithinVtol) {
    const std::string triangle = "PWL(0 0 1m 2 2m 0)";
    const std::string model = "sw(vt=1 vh=.5 ron=1 roff=1meg)";
    const Results run = Simulate(Switched(triangle, model, ".tran 2m"));
    // On above 1.5 V, off below 0.5 V: 0.75 ms and 1.75 ms on the triangle.
    for (const auto& [at, from] : {std::pair{0.75e-3, 0.0}, {1.75e-3, 1e-3}}) {
        const auto [before, after] = Crossing(run, "V(out)", 0.5, from);
        EXPECT_NEAR((before + after) / 2, at, 25e-6);
    }
    EXPECT_THAT(run.At("V(out)", 1e-3), Within(1 / 1.001, 1e-6));

    // However long the steps may be, the last point before the switch closes lies within vtol,
    // 25 µs, of the threshold.
    const auto closing = [&](std::string_view tolerances) {
        const std::string card = fmt::format("sw(vt=1 vh=.5 ron=1 roff=1meg {})", tolerances);
        return Crossing(Simulate(Switched(triangle, card, ".tran 0 2m 0 1m")), "V(out)", 0.5, 0)
            .first;
    };
    EXPECT_GE(closing(""), 0.725e-3);
    EXPECT_LT(closing("vtol=1"), 0.725e-3);
    EXPECT_LT(closing("ttol=1"), 0.725e-3);
}

TEST_P(Switches, BetweenItsThresholdsASwitchKeepsItsStartingState) {
    const std::string model = "sw(vt=1 vh=.5 ron=1 roff=1meg)";
    const auto output = [&](std::string_view control, std::string_view start) {
        return Simulate(Switched(control, model, ".op", start)).Value("V(out)");
    };
    EXPECT_THAT(output("1", "on"), Within(1 / 1.001, 1e-6));
    EXPECT_NEAR(output("1", ""), 0, 2e-3);
    EXPECT_NEAR(output(".4", "on"), 0, 2e-3);
    EXPECT_THAT(output("1.6", ""), Within(1 / 1.001, 1e-6));
    // Thresholds nearer zero than 2 vntol (1 µV) are pushed out to it, with the sign of vt.
    const std::string nearZero = "sw(vt=0 vh=1u ron=1 roff=1meg)";
    EXPECT_NEAR(Simulate(Switched("1.5u", nearZero, ".op")).Value("V(out)"), 0, 2e-3);
    EXPECT_THAT(Simulate(Switched("2.5u", nearZero, ".op")).Value("V(out)"),
                Within(1 / 1.001, 1e-6));
}

// Closing, the switch pulls its own control back between its thresholds within the step, so
// Newton's iteration must keep it closed there instead of opening it again at every iterate. It
// closes at 3.5 V, or at most vtol beyond, charged from 1.5 V through 10k into 10 nF: 84.7 to
// 88.1 us, and opens again within a microsecond.
TEST_P(Switches, ASwitchThatDischargesItsOwnControlStaysClosedThroughTheStep) {
    const Results run = Simulate(
        "V1 vcc 0 5\n R1 vcc c 10k\n C1 c 0 10n\n S1 c d c 0 sm\n R2 d 0 100\n"
        ".model sm sw(vt=2.5 vh=1 ron=1 roff=1e9)\n .tran 0 0.4m 0 1u uic");
    EXPECT_THAT(run.log, testing::Not(HasSubstr("Time step too small")));
    const auto rise = Crossing(run, "V(c)", 2.5, 0.15e-3);
    const auto fall = Crossing(run, "V(c)", 2.5, rise.second);
    const auto nextRise = Crossing(run, "V(c)", 2.5, fall.second);
    EXPECT_GT(nextRise.second - rise.first, 85.5e-6);
    EXPECT_LT(nextRise.first - rise.second, 89.1e-6);
}

TEST_P(Switches, SmoothSwitchesAreHalfwayAtTheirThreshold) {
    // Halfway in log-conductance: the geometric mean of ron and roff. A voltage switch's current
    // is counted from its negative terminal to its positive one, a current switch's the other way.
    const std::string voltage = "V2 a 0 1\n V1 c 0 {}\n S1 a 0 c 0 sm\n .model sm {}\n .op";
    const std::string current =
        "V2 a 0 1\n I1 0 c {}\n V1 c 0 0\n W1 a 0 V1 sm\n .model sm {}\n .op";
    const struct {
        const std::string& cards;
        const char* control;
        const char* model;
        const char* probe;
        double amperes;
    } cases[] = {
        {voltage, "1", "sw(vt=1 vh=-.5 ron=1 roff=1meg)", "I(S1)", -1e-3},
        {voltage, "1.5", "vswitch(von=2 voff=1 ron=1 roff=1meg)", "I(S1)", -1e-3},
        {voltage, "2", "vswitch(von=2 voff=1 ron=1 roff=1meg)", "I(S1)", -1},
        // Off above on: the resistances trade places, so at voff the switch is off.
        {voltage, "2", "vswitch(von=1 voff=2 ron=1 roff=1meg)", "I(S1)", -1e-6},
        {current, "1m", "csw(it=1m ih=-.5m ron=1 roff=1meg)", "I(W1)", 1e-3},
        {current, "1m", "iswitch(ron=1 roff=1meg)", "I(W1)", 1},
        {current, "2m", "csw(ion=1m ioff=2m ron=1 roff=1meg)", "I(W1)", 1e-6},
    };
    for (const auto& [cards, control, model, probe, amperes] : cases) {
        const Results run = Simulate(fmt::format(fmt::runtime(cards), control, model));
        EXPECT_THAT(run.Value(probe), Within(amperes, 1e-3)) << model << " at " << control;
    }
}

TEST_P(Switches, SmoothCurrentSwitchFollowsItsControlInAc) {
    // In its transition on either side of the middle, and when off, the AC response to the
    // control current is the slope of the DC current.
    const auto cards = [](double ic, std::string_view ac) {
        return fmt::format(
            "I1 0 c {} {}\n V1 c 0 0\n V2 a 0 2\n W1 a 0 V1 sm\n"
            ".model sm csw(it=1m ih=-.5m ron=10 roff=100k)\n.options numdgt=15 reltol=1e-6\n",
            ic, ac);
    };
    constexpr double kNudge = 1e-7;
    for (const double ic : {1.2e-3, 0.7e-3, 1.45e-3, -1.2e-3}) {
        const auto dc = [&](double at) { return Simulate(cards(at, "") + ".op").Value("I(W1)"); };
        const double slope = (dc(ic + kNudge) - dc(ic - kNudge)) / (2 * kNudge);
        const Results ac = Simulate(cards(ic, "AC 1") + ".ac list 1");
        EXPECT_NEAR(ac.Ac("I(W1)", 1).real(), slope, 1e-3 * std::abs(slope) + 1e-9) << ic;
    }
}

TEST_P(Switches, CurrentSwitchNeedsABranchToFollow) {
    EXPECT_THAT(FailureOf("V1 a 0 1\n W1 a 0 Vnone wm\n .model wm csw\n .op"),
                HasSubstr("W1: Unknown controlling source Vnone"));
}

TEST_P(Switches, SeriesInductanceDelaysTheCurrent) {
    const Results run = Simulate(
        "V2 a 0 1\n V1 c 0 1\n S1 a 0 c 0 sm\n .model sm sw(vt=.5 ron=1 lser=1m)\n"
        ".tran 0 1m 0 1u uic");
    EXPECT_THAT(run.At("I(S1)", 1e-3), Within(-(1 - std::exp(-1.0)), 1e-2));
}

TEST_P(Switches, SmoothSwitchIsConsistent) {
    const ModelCase device{.letter = 'S',
                           .probes = {"", "I", "", ""},
                           .model = "sw(vt=1 vh=-.5 ron=10 roff=100k)",
                           .biases = {{2, 0, 1.1, 0}, {-1, 0.5, 0.8, 0}, {1, 0, 3, 0}},
                           .hasMultiplier = false};
    ExpectAcMatchesDcSlopes(device);
    ExpectSymmetries(device);
}

TEST_P(Switches, CurrentIsCappedAtIlimit) {
    const Results run =
        Simulate("V2 a 0 5\n V1 c 0 1\n S1 a 0 c 0 sm\n .model sm sw(vt=.5 ron=1 ilimit=10m)\n.op");
    EXPECT_THAT(run.Value("I(S1)"), Within(-10e-3, 1e-6));
}

TEST_P(Switches, SeriesVoltageMakesASmoothSwitchOneWay) {
    // Fully on, it conducts g (Vsw + vser) from its negative terminal only once Vsw <= -vser.
    const auto current = [&](double vsw) {
        return Simulate(fmt::format("V2 a 0 {}\n V1 c 0 3\n S1 a 0 c 0 sm\n"
                                    ".model sm sw(vt=1 vh=-.5 ron=1 roff=1meg vser=1)\n .op",
                                    vsw))
            .Value("I(S1)");
    };
    EXPECT_THAT(current(-2), Within(1, 1e-6));
    EXPECT_THAT(current(0.5), Within(-1.5e-6, 1e-5));
}

TEST_P(Switches, NoiseIsThatOfTheConductance) {
    const Results run = Simulate(
        "I1 0 a 0\n V1 c 0 1\n S1 a 0 c 0 sm\n .model sm sw(vt=.5 ron=1k)\n"
        "S2 a 0 c 0 quiet\n .model quiet sw(vt=.5 ron=1k noiseless)\n"
        ".noise V(a) I1 list 10 100");
    // Both switches are on: 500 Ω across the output, of which one makes noise.
    EXPECT_THAT(run.At("V(s1)", 10), Within(0.5 * std::sqrt(kFourKT * 1e3), 1e-3));
    EXPECT_FALSE(run.Has("V(s2)"));
}

TEST_P(Switches, RefusesZeroResistances) {
    EXPECT_THAT(
        FailureOf(Switched("1", "sw(ron=0)", ".op")),
        HasSubstr("Voltage Controlled switch model \"sm\" cannot have zero on resistance."));
    EXPECT_THAT(
        FailureOf(Switched("1", "sw(roff=0)", ".op")),
        HasSubstr("Voltage Controlled switch model \"sm\" cannot have zero off resistance."));
    EXPECT_THAT(
        FailureOf("V1 a 0 1\n W1 a 0 V1 wm\n .model wm csw(ron=0)\n .op"),
        HasSubstr("Current Controlled switch model \"wm\" cannot have zero on resistance."));
    // A smooth switch takes the logarithms of both; the message names the one that the card
    // gives, also where off lies above on and the two trade places.
    EXPECT_THAT(FailureOf(Switched("1", "sw(vh=-1 ron=-1)", ".op")),
                HasSubstr("sm: parameter ron must be positive."));
    EXPECT_THAT(FailureOf(Switched("1", "vswitch(von=1 voff=2 roff=-1)", ".op")),
                HasSubstr("sm: parameter roff must be positive."));
}

/// From the negative terminal at 10 V through the switch to the positive one at ground.
std::string LimitSwitched(double control, std::string_view model) {
    return fmt::format("V1 b 0 10\n Vc c 0 {}\n S1 0 b c 0 lm\n .model lm sw(level=2 {})\n .op",
                       control, model);
}

TEST_P(Switches, CurrentLimitSwitchSaturatesAtIlimit) {
    // g' = exp(m + k atan((vc - vt) / vh)) runs from 1/(roff ilimit) to 1/(ron ilimit).
    const double lowest = std::log(1e-6), highest = 0;
    const double m = (lowest + highest) / 2, k = (highest - lowest) / std::numbers::pi;
    const std::string model = "ron=1 roff=1meg ilimit=1 vh=-.1";
    EXPECT_THAT(Simulate(LimitSwitched(0, model)).Value("I(S1)"), Within(std::tanh(0.01), 1e-6));
    EXPECT_THAT(Simulate(LimitSwitched(1, model)).Value("I(S1)"), Within(0.999995, 1e-6));

    // From the start at 0 V the control must cross the whole transition.
    const Results run = Simulate(LimitSwitched(2.55, model + " vt=2.5"));
    EXPECT_THAT(run.Value("I(S1)"), Within(std::tanh(10 * std::exp(m + k * std::atan(0.5))), 1e-6));
    EXPECT_THAT(run.log, HasSubstr("Direct Newton iteration found the .op point."));

    EXPECT_THAT(FailureOf(LimitSwitched(0, "ron=1")),
                HasSubstr("Missing negative hysteresis in model lm"));
    EXPECT_THAT(
        FailureOf(LimitSwitched(0, "vh=1 ron=0")),
        HasSubstr("Voltage Controlled switch model \"lm\" cannot have zero on resistance."));
}

TEST_P(Switches, CurrentLimitSwitchIsConsistent) {
    const ModelCase cases[] = {
        {.letter = 'S',
         .probes = {"", "I", "", ""},
         .model = "sw(level=2 vt=1 vh=-.5 ron=10 roff=100k ilimit=.1)",
         .biases = {{0, 2, 1.2, 0}, {1, 0, 0.7, 0}, {0, 40, 3, 0}},
         .hasMultiplier = false},
        // One-way above 0.5 V, with a quadratic start over 0.2 V.
        {.letter = 'S',
         .probes = {"", "I", "", ""},
         .model = "sw(level=2 vt=1 vh=.5 ron=10 roff=100k ilimit=.1 vser=.5 epsilon=.2)",
         .biases = {{0, 0.6, 1.2, 0}, {0, 1.5, 0.8, 0}, {0, 0.3, 1, 0}},
         .hasMultiplier = false},
    };
    for (const ModelCase& device : cases) {
        ExpectAcMatchesDcSlopes(device);
        ExpectSymmetries(device);
    }
}

TEST_P(Switches, OneWayLimitSwitchStartsSmoothly) {
    // Fully on, g' = 1/(ron ilimit) = 1: below vser nothing flows; over the soft start the current
    // grows with the square of the voltage and meets the tanh with equal slope at epsilon.
    const std::string model = "vh=.1 ron=1 ilimit=1 vser=1 epsilon=.1";
    const auto current = [&](double volts) {
        return Simulate(fmt::format("V1 b 0 {}\n Vc c 0 5\n S1 0 b c 0 lm\n"
                                    ".model lm sw(level=2 {})\n .options numdgt=15\n .op",
                                    volts, model))
            .Value("I(S1)");
    };
    EXPECT_NEAR(current(0.9), 0, 1e-12);
    EXPECT_THAT(current(1.05) / current(1.025), Within(4, 1e-6));
    const double below = current(1.1 - 1e-6), above = current(1.1 + 1e-6);
    EXPECT_THAT(above - below, Within(current(1.1) - current(1.1 - 2e-6), 1e-3));
}

TEST_P(Switches, MtolLimitsHowFastTheConductanceChangesInAStep) {
    // reltol 1e-3: with mtol=.1, g' may change by sqrt(1e-3) / 10 of itself from point to point.
    const auto largestChange = [&](std::string_view instance) {
        const Results run =
            Simulate(fmt::format("V1 b 0 10\n Vc c 0 PWL(0 0 1m 1)\n S1 0 b c 0 lm {}\n"
                                 ".model lm sw(level=2 ron=1 roff=1meg ilimit=1 vh=-.1)\n"
                                 ".options plotwinsize=0 numdgt=15\n .tran 1m",
                                 instance));
        double largest = 0, last = 0;
        for (const double current : run.Values("I(S1)")) {
            const double g = std::atanh(std::min(current, 1 - 1e-12)) / 10;
            if (last != 0) largest = std::max(largest, std::abs(g - last) / std::max(g, last));
            last = g;
        }
        return largest;
    };
    const double allowed = std::sqrt(1e-3) * 0.1;
    EXPECT_LE(largestChange("mtol=.1"), 1.1 * allowed);
    EXPECT_GT(largestChange(""), 10 * allowed);
}

}  // namespace
}  // namespace vorna
