/*
 * Runs small netlists through the engine and checks independent voltage and current sources
 * against figures that can be worked out by hand. Each test builds a circuit as text, passes it to
 * Simulate with an analysis card such as .op, .ac, .tran or .noise, and reads node voltages,
 * currents, time points or the log from the Results. Failing cards go through FailureOf instead,
 * which gives the message that ended the run. The cases share no circuit, so each one can be
 * changed alone.
 */
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using namespace std::complex_literals;
using testing::HasSubstr;
using testing::Not;

ENGINE_TEST_SUITE(VoltageSource);

TEST_P(VoltageSource, BehavesTheSameWhetherOrNotItsCurrentIsRead) {
    // With m=2 the two parallel units act as 10 ohm and 1 uF. Against R1 that halves the 1 V,
    // giving 0.5 V and -0.05 A, and the capacitance sees 10 || 10 = 5 ohm, hence the 5e-6 s time
    // constant below. The second reader adds a trigger that reads I(V1), and the figures must not
    // change.
    const std::string circuit = "V1 a 0 1 ac 1 rser=20 cpar=0.5u m=2 \n R1 a 0 10 \n";
    for (const char* reader : {"", "V2 b 0 0 trigger=I(V1)<0 \n R2 b 0 1 \n"}) {
        SCOPED_TRACE(reader);
        const Results op = Simulate(circuit + reader + ".op");
        EXPECT_THAT(op.Value("V(a)"), Within(0.5, 1e-6));
        EXPECT_THAT(op.Value("I(V1)"), Within(-0.05, 1e-6));

        const Results ac = Simulate(circuit + reader + ".ac list 1k 50k");
        const std::complex<double> expected = 0.5 / (1.0 + 1i * kTwoPi * 50e3 * 5e-6);
        EXPECT_THAT(ac.Ac("V(a)", 50e3), Within(expected, 1e-9));
        EXPECT_THAT(ac.Ac("I(V1)", 50e3), Within(-expected / 10.0, 1e-9));

        // Under uic the source's capacitance starts charged to its value.
        const Results tran = Simulate(circuit + reader + ".tran 0 20u 0 50n uic");
        // From 1 V the node decays towards the divider's 0.5 V, so one time constant of 5 us
        // leaves 0.5 + 0.5/e.
        EXPECT_THAT(tran.At("V(a)", 5e-6), Within(0.5 + 0.5 / std::numbers::e, 3e-3));
    }
}

TEST_P(VoltageSource, ChoosesBetweenItsValues) {
    // Each analysis takes a different number from the card: .op the dc 3, .tran the sine's offset
    // of 1 at time 0, and .ac 2 at 90 degrees, which is 2i. The bare "ac" of V2 stands for an
    // amplitude of 1.
    const std::string cards = "V1 a 0 5 dc 3 SINE(1 1 1k) ac 2 90 \n V2 b 0 ac \n R1 a b 1 \n";
    EXPECT_EQ(Simulate(cards + ".op").Value("V(a)"), 3);
    EXPECT_EQ(Simulate(cards + ".tran 1m").At("V(a)", 0), 1);
    const Results ac = Simulate(cards + ".ac list 1 2");
    EXPECT_THAT(ac.Ac("V(a)", 1), Within(2i, 1e-12));
    EXPECT_THAT(ac.Ac("V(b)", 1), Within(1, 1e-12));
}

TEST_P(VoltageSource, AnExplicitDcWinsWhereverItStands) {
    for (const char* source :
         {"V1 a 0 dc=4 7", "V1 a 0 7 dc=4", "V1 a 0 dc 4 7", "V1 a 0 ac 1 dc=4", "V1 a 0 rser=0 4",
          "V1 a 0 rser=0 7 dc=4", "I1 0 a dc=4 7"}) {
        EXPECT_THAT(Simulate(std::string(source) + "\n R1 a 0 1 \n .op").Value("V(a)"),
                    Within(4, 1e-12))
            << source;
    }
}

TEST_P(VoltageSource, HasATimePointOnEveryCorner) {
    // The zero rise and fall become 0.1 us, so the first pulse has corners at 0.1, 1.1 and 1.2 us
    // and repeats every 2 us. The PWL point at 3.33 us lies on the flat stretch from 0.55 to 3.5
    // us; it bends nothing and is dropped, so it is missing from the corners checked.
    const Results run = Simulate(R"(
        V1 a 0 PULSE(0 1 0 0 0 1u 2u)
        I1 0 a PWL(0 0 0.55u 1 3.33u 1 3.5u 1 4.44u 0)
        .options plotwinsize=0
        .tran 5u)");
    EXPECT_THAT(run.log, HasSubstr("Limiting rise time of source v1 to 1e-07"));
    EXPECT_THAT(run.log, HasSubstr("i1: Removing PWL point (3.33e-06,1)"));
    for (const double corner : {0.1, 1.1, 1.2, 2.0, 2.1, 3.1, 3.2, 4.0, 4.1, 0.55, 3.5, 4.44}) {
        EXPECT_THAT(run.Values("time"), testing::Contains(Within(corner * 1e-6, 1e-9)));
    }
}

TEST_P(VoltageSource, AShortBurstInALongRunIsNotSteppedOver) {
    // Two cycles at 1 MHz last 2 us, a five-thousandth of the run, and begin only after 3.21 ms of
    // silence.
    const Results run = Simulate("V1 a 0 SINE(0 1 1meg 3.21m 0 0 2) \n R1 a 0 1 \n .tran 10m");
    EXPECT_THAT(run.Max("V(a)"), Within(1, 0.01));
}

TEST_P(VoltageSource, StartupRampsOnlyTheTopLevel) {
    const Results run = Simulate(R"(
        V1 a 0 5
        I1 0 c 2
        R2 c 0 1
        X1 b reference
        R1 a b 1k
        .subckt reference out
        V1 out 0 5
        .ends
        .tran 100u startup)");
    // Halfway up a 20 us ramp, 5 V reads 2.5 and 2 A into 1 ohm reads 1. The subcircuit's source
    // is at its full 5 V already.
    EXPECT_THAT(run.At("V(a)", 10e-6), Within(2.5, 1e-5));
    EXPECT_THAT(run.At("V(c)", 10e-6), Within(1, 1e-5));
    EXPECT_THAT(run.At("V(b)", 10e-6), Within(5, 1e-5));
}

TEST_P(VoltageSource, RestartsItsWaveformAtEveryRiseOfTheTrigger) {
    // Every condition turns true with the clock, whose 1 V drives 1 mA through R1 and L1; I(V1) is
    // negative because the source delivers that current.
    for (const char* condition : {"V(clock)>0.5", "I(R1)>0.5m", "I(V1)<-0.5m", "I(L1)>0.5m"}) {
        SCOPED_TRACE(condition);
        const Results run = Simulate(std::string("V2 a 0 PWL(0 0 1m 1) trigger=") + condition + R"(
            V1 clock 0 PULSE(0 1 1m 1u 1u 2m 4m) rser=1m
            R1 clock b 1k
            L1 b 0 1u
            R2 a 0 1
            .tran 8m)");
        // The clock rises at 1 and 5 ms and falls at 3 ms. The ramp therefore reads 0.5 at 1.5 ms,
        // holds 1 at 2.5 ms, is back at 0 by 4 ms and has restarted by 5.25 ms.
        for (const auto& [time, value] :
             {std::pair(0.9e-3, 0.0), {1.5e-3, 0.5}, {2.5e-3, 1}, {4e-3, 0}, {5.25e-3, 0.25}}) {
            EXPECT_NEAR(run.At("V(a)", time), value, 2e-3) << time;
        }
    }
    // A table with one point holds its value before the trigger as well as after it.
    const std::string onePoint = "V1 a 0 PWL(0 2) trigger=time>1m \n R1 a 0 1 \n .tran 2m";
    EXPECT_EQ(Simulate(onePoint).Min("V(a)"), 2);
}

TEST_P(VoltageSource, PlaysASoundFileFromBesideTheNetlist) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the embedded zero bytes; as a plain C string the data would end at the
    // first one.
    directory.Write("sound.wav",  // two channels, 44100 Hz, 16 bits; 0 and then 16384 on channel 1
                    "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\x44\xAC\0\0\0\0\0\0\4\0\x10\0"
                    "data\x0C\0\0\0\0\0\0\0\0\0\0\x40\0\0\0\0"sv);
    const Results run = Simulate("V1 a 0 wavefile=sound chan=1 \n R1 a 0 1 \n .tran 100u");
    // The second sample falls at 1/44100 s, and 16384 of a 16-bit full scale of 32768 is 0.5.
    EXPECT_THAT(run.At("V(a)", 1 / 44100.0), Within(0.5, 1e-6));
}

TEST_P(VoltageSource, ItsSeriesResistanceIsNoisy) {
    const Results run = Simulate("V1 a 0 0 rser=2k m=2 \n .noise V(a) V1 list 1 2");
    // Two units of 2k in parallel make noise as a single 1k.
    EXPECT_THAT(run.At("V(onoise)", 1), Within(std::sqrt(kFourKT * 1e3), 1e-6));
}

// Every step lists the same generators, so a series resistance stepped to 0 is listed silent.
TEST_P(VoltageSource, ListsItsSeriesResistanceInEveryStep) {
    const Results run = Simulate(
        "V1 a 0 0 rser={rs} \n R1 a 0 100 \n .step param rs list 0 100 \n"
        ".noise V(a) V1 list 1 2");
    EXPECT_EQ(run.At("V(v1)", 1, 0), 0);
    // The noise current of 100 ohm flows into rs and R1 in parallel, 50 ohm.
    EXPECT_THAT(run.At("V(v1)", 1, 1), Within(std::sqrt(kFourKT / 100) * 50, 1e-6));
}

// Sampled finely enough to be drawn: a table has no truncation error to shorten the steps.
TEST_P(VoltageSource, StepsAlongItsTableAtMostThreePercentOfItsLength) {
    for (const char* source : {"V1 a 0", "I1 0 a"}) {
        const std::vector<double> times =
            Simulate(fmt::format("{} PWL(0 0 1 1) \n R1 a 0 1 \n .tran 10 \n"
                                 ".options plotwinsize=0",
                                 source))
                .Values("time");
        double longest = 0;
        // Stops where the table ends at 1 s, since the steps of the remaining 9 s are not limited
        // by it.
        for (size_t i = 1; i < times.size() && times[i] <= 1; ++i) {
            longest = std::max(longest, times[i] - times[i - 1]);
        }
        // A current source's table sets only breakpoints.
        if (*source == 'V') {
            EXPECT_LE(longest, 0.03 * (1 + 1e-9));
        } else {
            EXPECT_GT(longest, 0.05);
        }
    }
}

ENGINE_TEST_SUITE(CurrentSource);

TEST_P(CurrentSource, LoadsAgreeBetweenDcAndAc) {
    struct Case {
        const char* load;
        double voltage, current, conductance;
    };
    // The conductance is the slope of the load's curve at the given voltage. A "10m load" rises
    // linearly to 10 mA at 1 V, then stays flat, and draws nothing at reverse voltage. On the
    // table, 1.5 V lies between 1 mA and 5 mA, giving 3 mA and a slope of 4 mS; beyond either end
    // the current holds and the slope is 0.
    const Case cases[] = {
        {"1m", 1, 1e-3, 0},
        {"r=1k", 2, 2e-3, 1e-3},
        {"10m load", 0.5, 5e-3, 10e-3},
        {"10m load", 3, 10e-3, 0},
        {"10m load", -0.5, 0, 0},
        {"-10m load", -0.5, -5e-3, 10e-3},
        {"10m \n .options flagloads", 0.5, 5e-3, 10e-3},
        {"table(0 0 1 1m 2 5m)", 1.5, 3e-3, 4e-3},
        {"table(0 0 1 1m 2 5m)", -1, 0, 0},
        {"table(0 0 1 1m 2 5m)", 3, 5e-3, 0},
    };
    for (const auto& [load, voltage, current, conductance] : cases) {
        const std::string cards = fmt::format("V1 a 0 {} ac 1 \n I1 a 0 {} \n", voltage, load);
        SCOPED_TRACE(cards);
        const Results op = Simulate(cards + ".op");
        EXPECT_NEAR(op.Value("I(I1)"), current, 1e-9);
        EXPECT_NEAR(op.Value("I(V1)"), -current, 1e-9);
        const Results ac = Simulate(cards + ".ac list 1 2");
        EXPECT_NEAR(ac.Ac("I(I1)", 1).real(), conductance, 1e-9);
        EXPECT_NEAR(ac.Ac("I(V1)", 1).real(), -conductance, 1e-9);
    }
}

TEST_P(CurrentSource, ALoadThatItsSupplyCannotFeedSettlesOnItsSlope) {
    for (const std::string load : {"10m load", "table(0 0 1 10m)"}) {
        const Results run = Simulate("V1 a 0 2 \n R1 a b 1k \n I1 b 0 " + load + "\n .op");
        // The full 10 mA would need 10 V across R1, so the load stays on its slope, 1 V / 10 mA =
        // 100 ohm, and divides 2 V by 11.
        EXPECT_THAT(run.Value("V(b)"), Within(2.0 / 11, 1e-6)) << load;
        // Leaving out the first letter matches "stepping" in either case, so the operating point
        // must be found without falling back on a stepping method.
        EXPECT_THAT(run.log, Not(HasSubstr("tepping")));
    }
}

ENGINE_TEST_SUITE(SourceErrors);

TEST_P(SourceErrors, EndTheRunWithTheirReason) {
    const std::pair<std::string, const char*> cases[] = {
        {"V1 a a 1", "Shorted voltage source: V1"},
        {"V1 a 0 PWL(0 1 1 2 1 3)",
         "out of chronological order in source V1\n    1 is not before 1"},
        {"V1 a 0 PWL(0 1 1)", "Missing value for final PWL time in source V1"},
        {"V1 a 0 1 trigger=I(R9)", "V1 calls unknown device named I(R9)"},
        {"V1 a 0 1 trigger=Ic(R1)", "V1: Unknown device current, Ic(R1), called"},
        {"V1 a 0 1 trigger=Iq(R1)", "V1: Unknown device current, Iq(R1), called"},
        {"B1 a 0 i=I(Rzz)", "B1 calls unknown device named I(Rzz)"},
        {"H1 a 0 R1 1", "H1: Unknown controlling source R1"},
        {"V1 a 0 ac 1 2 3", "Wrong number of values for \"ac\""},
        // The value stands once without its name.
        {"V1 a 0 7 8", "Unknown parameter \"8\""},
        {"I1 a 0 7 dc=4 8", "Unknown parameter \"8\""},
        {"V1 a 0 1 trigger=x", "V1: Unknown quantity in expression: x"},
        {"I1 a 0", "Missing current value for \"I1\""},
        {"I1 a 0 1m r=1k", "Current specified with a resistance for load current I1"},
        {"I1 a 0 step(1m 1m)", "I1: There must be at least two unique step currents"},
        {"I1 a 0 table(0 0 1)", "Missing value for final voltage in I(v) table of I1"},
        {"I1 a 0 table(1 0 0 1)", "Load I(v) pairs out of voltage order in source I1"},
        {"I1 a nowhere 1 \n .options gmincurrents=0", "Dangling current source: I1"},
    };
    for (const auto& [card, reason] : cases) {
        // The appended R1 makes I(R9) an unknown device but Ic(R1) a known device without such a
        // current.
        EXPECT_THAT(FailureOf(card + "\n R1 a 0 1 \n .op"), HasSubstr(reason)) << card;
    }
}

}  // namespace
}  // namespace vorna
