/*
 * Reads short netlists and checks what their dot cards turn into: sweep points, analysis cards,
 * saves, measurements, options and steps. Most tests go through Read, which yields one deck; the
 * stepping tests open a Netlist instead and expand it, at a chosen step index where there are
 * several. No circuit is simulated, so the expectations are on parsed values and names.
 */
#include "tests/engine/frontend/netlist_fixture.h"

namespace vorna {
namespace {

using Directives = NetlistTest;
using Values = std::vector<double>;
using Words = std::vector<std::string>;

// The tolerance is relative, so an expected 0 has to be met exactly: the sweep from -0.3 in steps
// of 0.1 may leave no rounding residue at its fourth point.
void ExpectNear(const Values& actual, const Values& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-13 * std::abs(expected[i]));
    }
}

TEST_F(Directives, SweepsListTheirPoints) {
    const std::pair<const char*, Values> cases[] = {
        {".dc V1 -0.3 0.2 0.1", {-0.3, -0.2, -0.1, 0, 0.1, 0.2}},
        {".dc V1 1 0 0.4", {1, 0.6, 0.2}},
        {".dc oct V1 8 1 1", {8, 4, 2, 1}},
        {".dc V1 dec 1 10 2", {1, std::sqrt(10), 10}},
        {".dc V1 0 1 1 temp list 3 {2*2}", {3, 4}},
        {".ac lin 3 0 10", {0, 5, 10}},
        {".ac dec 1 1 150", {1, 10, 100, 150}},
        {".ac list 2k 1k", {2000, 1000}},
    };
    for (const auto& [card, values] : cases) {
        SCOPED_TRACE(card);
        const AnalysisCard analysis = *Read(card).analysis;
        const auto* dc = std::get_if<DcCard>(&analysis);
        // Of a nested .dc the last source is compared, so the card with V1 and temp expects {3,
        // 4}.
        ExpectNear(
            dc ? dc->sources.back().sweep.values : std::get<AcCard>(analysis).frequencies.values,
            values);
    }
}

TEST_F(Directives, AnalysesAreParsed) {
    // The .op cards around .tran do not replace the transient analysis; they set
    // logOperatingPoint.
    const Deck deck = Read(".op\n.tran 1 10 2 3 skipbp steady\n.op\n.net I(Rout) V1 rin=50");
    const auto& transient = std::get<TransientCard>(*deck.analysis);
    EXPECT_EQ((Values{transient.printStep, transient.stop, transient.start, transient.maxStep}),
              (Values{1, 10, 2, 3}));
    EXPECT_TRUE(transient.uic && transient.steady && !transient.startup && deck.logOperatingPoint);
    EXPECT_TRUE(deck.network->output->isCurrent && deck.network->rin == 50 && !deck.network->rout);

    const auto noise = std::get<NoiseCard>(*Read(".noise V(Out, d(1)) V1 list 1").analysis);
    EXPECT_EQ((Words{noise.output.name, noise.output.reference, noise.source}),
              (Words{"out", "d(1)", "v1"}));
}

TEST_F(Directives, OutputCardsAndOptionsAreCollected) {
    const Deck deck = Read(
        ".param t=2\n.save dialogbox out I(L1) V(a,b) I*(q?)\n.ic V(a)=1 I(L1) -2\n.plot v(a)\n"
        ".measure TRAN m FIND {V(a)*t} AT {t*1m}\n.opt reltol 1m noopiter Method=Gear itl1={t}");
    EXPECT_EQ(deck.saves, (Words{"v(out)", "i(l1)", "v(a)", "v(b)", "i*(q?)"}));
    EXPECT_TRUE(deck.askWhatToSave);
    EXPECT_TRUE(deck.initialConditions.at(1).isCurrent && deck.initialConditions[1].value == -2);
    EXPECT_EQ(deck.measurements, Words{".meas TRAN m FIND {V(a)*t} AT 0.002"});
    EXPECT_TRUE(Logged("Unknown dot card") && log.HasErrors());

    Words options;
    for (const DeckOption& option : deck.options) {
        // A missing number is written as 0, so "method 0gear" is an option that has a word and no
        // number.
        options.push_back(
            fmt::format("{} {}{}", option.name, option.number.value_or(0), option.word));
    }
    EXPECT_EQ(options, (Words{"reltol 0.001", "noopiter 0", "method 0gear", "itl1 2"}));
}

TEST_F(Directives, StepsNestAndReachTheirTargets) {
    Netlist netlist = Open(
        "V1 a 0 dc=9\nR1 a 0 {r+temp}\n.param r=5\n.step param r list 1k 2k\n.step V1 1 3 1\n"
        ".temp 0 50");
    // Two resistances, three voltages and two temperatures make 12 steps. Index 9 is 1 + 2 * (1 +
    // 3 * 1), the second value of each.
    ASSERT_EQ(netlist.Steps().StepCount(), 12u);
    EXPECT_EQ(netlist.Steps().Describe(9), "r=2000 v1=2 temp=50");
    const Deck deck = netlist.Expand(9);
    // The stepped source value follows the card's own dc 9, and the resistance is 2000 + 50.
    EXPECT_EQ(Flat(deck), "v1 a 0 | dc 9 dc 2\nr1 a 0 | resistance 2050");
    EXPECT_EQ(deck.options.back().number, 50);
    EXPECT_TRUE(deck.ParametersUseTemperature());

    Netlist byModel = Open("Q1 c b e q\n.model q npn(bf=1)\n.step dec NPN Q(BF) 10 100 1");
    EXPECT_EQ(byModel.Steps().Describe(1), "q(bf)=100");
    const Deck last = byModel.Expand(1);
    // The stepped value comes last in the model's parameters, after the bf=1 of its card.
    EXPECT_EQ(Evaluated(last.models[0].parameters.back()), "bf 100");
    EXPECT_FALSE(last.ParametersUseTemperature());
}

TEST_F(Directives, OneTemperatureIsNoStepAndParametersSeeIt) {
    // The single temperature passes from hot through temp to r, which becomes 80.
    Netlist netlist = Open(".param hot=80 r={temp}\n.options reltol={r*1u}\n.temp {hot}");
    EXPECT_FALSE(netlist.Steps().IsStepped());
    EXPECT_EQ(netlist.Expand().ParameterValue("r"), 80);
}

}  // namespace
}  // namespace vorna
