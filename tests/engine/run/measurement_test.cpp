/*
 * Runs small circuits through the simulator and checks the results that `.meas` and `.four` leave
 * in the log. Measurement values are read back from the log text: one helper collects the numbers
 * of a named measurement in log order, and a second compares those of "m" with a list, so the
 * order of steps is checked along with the values. Most tests append one set of cards at a time to
 * a common circuit and trace which set failed. Errors in a measurement are looked for in the log
 * and in its error flag.
 */
#include <sstream>

#include "base/number_parse.h"
#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The results of a measurement in all steps.
std::vector<double> Measured(const Results& run, const std::string& name) {
    std::vector<double> values;
    for (const std::string_view line : SplitLines(run.log)) {
        if (!line.starts_with(name + ": ")) continue;
        // Only the first '=' counts. On a line without one, npos + 1 wraps to 0 and the whole line
        // is parsed.
        values.push_back(LeadingDouble(line.substr(line.find('=') + 1)));
    }
    return values;
}

/// Compares the results of the measurement "m" in all steps with the expected values.
void ExpectMeasured(const Results& run, const std::vector<double>& expected) {
    const std::vector<double> values = Measured(run, "m");
    // Guards the indexing of `expected` below. A failure leaves this helper only, so a caller's
    // loop goes on to its next case.
    ASSERT_EQ(values.size(), expected.size()) << run.log;
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_THAT(values[i], Within(expected[i], 1e-3));
    }
}

ENGINE_TEST_SUITE(Measurements);

TEST_P(Measurements, FollowTheParametersOfEachStep) {
    // tau is 1 ms and then 2 ms, so V(out) at tau is 1 - 1/e = 0.632 in both steps; a tau kept
    // from the first step would give 1 - exp(-0.5) = 0.393 in the second. The time `half` is tau
    // ln 2, and temp/27 is 1 at 27 degrees, which leaves ln 2 for the ratio.
    const Results run = Simulate(R"(
        V1 in 0 PULSE(0 1 0 1n 1n 1 2)
        R1 in out {r}
        C1 out 0 1u
        .param tau={r*1u}
        .step param r list 1k 2k
        .tran 0 5m 0.5m 5u
        .meas tran level FIND V(out) AT {tau}
        .meas tran half WHEN V(out)=0.5
        .meas tran ratio PARAM half/tau*temp/27)");
    const auto level = Within(1 - std::exp(-1), 2e-3);
    EXPECT_THAT(Measured(run, "level"), ElementsAre(level, level));
    EXPECT_THAT(Measured(run, "ratio"), ElementsAre(Within(M_LN2, 3e-3), Within(M_LN2, 3e-3)));
    EXPECT_THAT(run.log, HasSubstr("R=2K  (Run: 2/2)"));
    EXPECT_FALSE(run.result.logHasErrors);
}

TEST_P(Measurements, AreMadeInEveryAnalysis) {
    const std::string circuit = "V1 in 0 1 AC 1 \n V2 b 0 0 \n R1 in out 1k \n C1 out 0 1u \n";
    // The corner is 1 / (2 pi 1k 1u) = 159.155 Hz, and the noise at 1 Hz is that of 1k alone,
    // sqrt(4kTR). The `.op` results keep the order of the list, 3 1 2. The nested `.dc` gives one
    // maximum for each value of V2, 2 - 0 and 2 - 1, and the step of k repeats both tenfold.
    const std::pair<const char*, std::vector<double>> kCases[] = {
        {".ac dec 100 1 100k \n .meas ac m WHEN db(V(out))=-3.0103", {159.155}},
        {".noise V(out) V1 dec 100 1 100k \n .meas noise m FIND V(onoise) AT 1", {4.0714e-9}},
        {".op \n .step V1 list 3 1 2 \n .meas op m FIND V(out)", {3, 1, 2}},
        {".dc V1 2 0 1 V2 0 1 1 \n .step param k list 1 10 \n .meas dc m MAX {k}*V(out,b)",
         {2, 1, 20, 10}},
    };
    for (const auto& [cards, expected] : kCases) {
        SCOPED_TRACE(cards);
        ExpectMeasured(Simulate(circuit + cards), expected);
    }
}

TEST_P(Measurements, UseTheFunctionsOfTheDeck) {
    // The user's plot.defs has a function of the same name as one of the deck's.
    settings.plotDefinitions =
        directory.Write("plot.defs", ".func tau(a,b) {a+b}\n.func plus1(x) {x+1}\n");
    const std::string circuit =
        "V1 a 0 2 \n R1 a b 1k \n R2 b 0 1k \n .tran 0 1m \n"
        ".param r1=100k c1=100n k=2 \n .func tau(r,c) {r*c} \n"
        ".func twice(x) {k*tau(x,c1)} \n .func gain(x) = x/V(a) \n";
    // V(a) is 2 and V(b) is 1. The deck's tau must win over the user's: plus1(tau(2,3)) is 2*3 + 1
    // = 7, where the sum in plot.defs would give 6. tau(r1,c1) is 100k * 100n = 10 ms, hence 100,
    // and twice(1) follows the stepped k: 1e-7, then 1e-6.
    const std::pair<const char*, std::vector<double>> kCases[] = {
        {".meas tran m PARAM 1/tau(r1,c1)", {100}},
        {".meas tran m PARAM plus1(tau(2,3))", {7}},
        // Calls another function, and names a parameter.
        {".meas tran m PARAM twice(1k)", {2e-4}},
        // The arguments hide a parameter and the trace "time".
        {".func shadow(k,time) {k*time} \n .meas tran m PARAM shadow(3,4)", {12}},
        {".meas tran m FIND gain(V(b)) AT 0.5m", {0.5}},
        {".meas tran m AVG tau(V(b),3)", {3}},
        {".meas tran m WHEN tau(time,2)=1m", {0.5e-3}},
        {".step param k list 1 10 \n .meas tran m PARAM twice(1)", {1e-7, 1e-6}},
    };
    for (const auto& [cards, expected] : kCases) {
        SCOPED_TRACE(cards);
        const Results run = Simulate(circuit + cards);
        EXPECT_FALSE(run.result.logHasErrors) << run.log;
        ExpectMeasured(run, expected);
    }
}

TEST_P(Measurements, OfFourierUseTheFunctionsOfTheDeck) {
    const Results run = Simulate(
        ".func half(x) {x/2} \n V1 a 0 SIN(0 1 1k) \n R1 a 0 1 \n .tran 0 2m 0 1u \n"
        ".four 1k half(V(a))");
    EXPECT_FALSE(run.result.logHasErrors) << run.log;
    const std::size_t table = run.log.find("Fourier components of half(V(a))\n");
    // Without the heading, the search for the row below would start at npos and find nothing, and
    // substr would throw instead of showing the log.
    ASSERT_NE(table, std::string::npos) << run.log;
    // The fundamental's row: its number, frequency and amplitude.
    std::istringstream fundamental(run.log.substr(run.log.find("\n       1 ", table)));
    double number = 0, frequency = 0, amplitude = 0;
    fundamental >> number >> frequency >> amplitude;
    // Half of the 1 V sine, so the table was made from the function's result and not from V(a).
    EXPECT_THAT(amplitude, Within(0.5, 1e-3));
}

TEST_P(Measurements, SeeNoFunctionOfASubcircuitAndCheckTheArguments) {
    const std::string circuit =
        "V1 a 0 2 \n R1 a 0 1k \n .tran 0 1m \n .func tau(r,c) {r*c} \n"
        ".subckt blk p \n .func local(x) {x} \n R1 p 0 1k \n .ends \n X1 a blk \n";
    // `local` is defined inside blk, so a measurement at the top level can't see it even though X1
    // uses blk. `tau` is visible but takes two arguments.
    const std::pair<const char*, const char*> kCases[] = {
        {".meas tran m PARAM local(2)", "Unknown function or trace \"local(2)\""},
        {".meas tran m PARAM tau(1)", "Wrong number of arguments in \"tau(1)\""},
    };
    for (const auto& [cards, error] : kCases) {
        const Results run = Simulate(circuit + cards);
        EXPECT_THAT(run.log, HasSubstr(error)) << cards;
        EXPECT_TRUE(run.result.logHasErrors);
    }
}

TEST_P(Measurements, ThatFailMarkTheLogButNotTheRun) {
    // The sine peaks at 1 V, so V(a)=2 is never met. The Fourier table must still appear beside
    // the failed measurement.
    const Results run = Simulate(
        "V1 a 0 SIN(0 1 1k) \n R1 a 0 1 \n .tran 2m \n .four 1k V(a) \n"
        ".meas never WHEN V(a)=2");
    EXPECT_THAT(run.log, HasSubstr("Total Harmonic Distortion: 0."));
    EXPECT_THAT(run.log, HasSubstr("Measurement \"never\" failed"));
    EXPECT_TRUE(run.result.logHasErrors);
}

}  // namespace
}  // namespace vorna
