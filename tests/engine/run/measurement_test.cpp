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
        values.push_back(LeadingDouble(line.substr(line.find('=') + 1)));
    }
    return values;
}

ENGINE_TEST_SUITE(Measurements);

TEST_P(Measurements, FollowTheParametersOfEachStep) {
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
    const std::pair<const char*, std::vector<double>> kCases[] = {
        {".ac dec 100 1 100k \n .meas ac m WHEN db(V(out))=-3.0103", {159.155}},
        {".noise V(out) V1 dec 100 1 100k \n .meas noise m FIND V(onoise) AT 1", {4.0714e-9}},
        {".op \n .step V1 list 3 1 2 \n .meas op m FIND V(out)", {3, 1, 2}},
        {".dc V1 2 0 1 V2 0 1 1 \n .step param k list 1 10 \n .meas dc m MAX {k}*V(out,b)",
         {2, 1, 20, 10}},
    };
    for (const auto& [cards, expected] : kCases) {
        const Results run = Simulate(circuit + cards);
        const std::vector<double> values = Measured(run, "m");
        ASSERT_EQ(values.size(), expected.size()) << run.log;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_THAT(values[i], Within(expected[i], 1e-3)) << cards;
        }
    }
}

TEST_P(Measurements, ThatFailMarkTheLogButNotTheRun) {
    const Results run = Simulate(
        "V1 a 0 SIN(0 1 1k) \n R1 a 0 1 \n .tran 2m \n .four 1k V(a) \n"
        ".meas never WHEN V(a)=2");
    EXPECT_THAT(run.log, HasSubstr("Total Harmonic Distortion: 0."));
    EXPECT_THAT(run.log, HasSubstr("Measurement \"never\" failed"));
    EXPECT_TRUE(run.result.logHasErrors);
}

}  // namespace
}  // namespace vorna
