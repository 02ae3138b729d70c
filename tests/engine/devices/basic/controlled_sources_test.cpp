/*
 * Checks sources whose output depends on other voltages or currents: behavioral expressions,
 * Laplace transfers and the E, F, G and H cards with gains, tables and polynomials. Tables of
 * cards are run against values worked out by hand, at the operating point, in AC and in transient
 * runs. With an AC input of 1, the AC output is directly the gain or the slope at the bias point,
 * which is how derivatives are tested.
 */
#include <cmath>
#include <numbers>

#include "tests/engine/support/engine_test.h"

namespace vorna {
namespace {

using namespace std::complex_literals;

ENGINE_TEST_SUITE(BehavioralSource);

TEST_P(BehavioralSource, ItsSmallSignalGainIsTheSlopeOfItsExpression) {
    // The slopes at V(a) = 0.3, V(c) = 0.7, worked out by hand.
    const double x = 0.3;
    // V(c) has no AC part, so only the slope in V(a) counts. At these voltages the piecewise
    // functions are away from their corners: abs, min and max contribute 1 + 1 - 1 = 1, and limit
    // (at 0.9, inside 0 to 2), uramp and if contribute 3 + 1 + 2 = 6.
    const struct {
        const char* expression;
        double slope;
    } cases[] = {
        {"sin(V(a))*cos(V(a))", std::cos(2 * x)},
        {"exp(V(a))+ln(V(a))+log10(V(a))", std::exp(x) + 1 / x + 1 / (x * std::log(10))},
        {"sqrt(V(a))+V(a)**3+pow(V(a),2.5)",
         0.5 / std::sqrt(x) + 3 * x * x + 2.5 * std::pow(x, 1.5)},
        {"atan(V(a))+tanh(V(a))+asin(V(a))",
         1 / (1 + x * x) + 1 - std::pow(std::tanh(x), 2) + 1 / std::sqrt(1 - x * x)},
        {"sinh(V(a))+cosh(V(a))+acos(V(a))",
         std::cosh(x) + std::sinh(x) - 1 / std::sqrt(1 - x * x)},
        {"V(a)*V(c)/(1+V(a))", 0.7 / ((1 + x) * (1 + x))},
        {"abs(-V(a))+min(V(a),V(c))+max(-V(a),-1)", 1},
        {"limit(3*V(a),0,2)+uramp(V(a))+if(V(a)>0.2,2*V(a),0)", 6},
    };
    for (const auto& [expression, slope] : cases) {
        for (const char* kind : {"v", "i"}) {
            // A current source drives its current out of the negative terminal into 1 ohm.
            const std::string cards = fmt::format(
                "V1 a 0 0.3 ac 1 \n V2 c 0 0.7 \n B1 0 b {}={} \n R1 b 0 1 \n .ac list 1", kind,
                expression);
            SCOPED_TRACE(cards);
            // B1 has its positive terminal on ground, so as a voltage source it puts the negated
            // expression on b.
            EXPECT_THAT(Simulate(cards).Ac("V(b)", 1).real(),
                        Within(std::string_view(kind) == "v" ? -slope : slope, 1e-9));
        }
    }
}

TEST_P(BehavioralSource, AResistanceExpressionIsAResistor) {
    const Results run = Simulate("V1 a 0 1 \n V2 c 0 0.3 \n B1 a 0 r=1k*(1+V(c)) \n .op");
    // The 1.3k draws its current out of the positive terminal of V1, which counts as negative.
    EXPECT_THAT(run.Value("I(V1)"), Within(-1 / 1.3e3, 1e-6));
}

ENGINE_TEST_SUITE(LaplaceTransfer);

TEST_P(LaplaceTransfer, AFirstOrderLagHasItsStepAndFrequencyResponse) {
    // G1 names ground first, so that its current flows into b and the 1 ohm load turns it into the
    // same positive voltage as the other forms.
    const char* sources[] = {
        "E1 b 0 a 0 laplace=1/(1+1m*s)",
        "E1 b 0 a 0 laplace=1/(1+1m*s) cache=2",
        "G1 0 b a 0 laplace=1/(1+1m*s)",
        "B1 b 0 v=V(a) laplace=1/(1+1m*s)",
    };
    for (const char* source : sources) {
        const std::string cards = fmt::format("{} \n R1 b 0 1 \n", source);
        SCOPED_TRACE(cards);
        // The pulse stays high for 1 s, so the 2 ms run sees a single step; at 1 ms, one time
        // constant, the lag has reached 1 - 1/e.
        const Results step = Simulate("V1 a 0 PULSE(0 1 0 1n 1n 1 2) \n" + cards + ".tran 1u 2m");
        EXPECT_THAT(step.At("V(b)", 1e-3), Within(1 - std::exp(-1.0), 2e-3));
        const double corner = 1 / (2 * std::numbers::pi * 1e-3);
        const Results ac =
            Simulate("V1 a 0 0 ac 1 \n" + cards + ".ac list " + std::to_string(corner));
        EXPECT_THAT(ac.Ac("V(b)", corner), Within(1.0 / (1.0 + 1i), 1e-6));
    }
}

TEST_P(LaplaceTransfer, ABehavioralSourceCarriesItsDcGain) {
    const std::string cards = "B1 b 0 v=1 laplace=10/(1+1m*s) \n R1 b 0 1k \n";
    EXPECT_THAT(Simulate(cards + ".op").Value("V(b)"), Within(10, 1e-9));
    // The input never changes, so the transient has to start from the settled 10 V. A transfer
    // starting from an empty history would instead climb with its 1 ms time constant.
    const Results run = Simulate(cards + ".tran 10u 2m");
    for (const double time : {0.0, 0.5e-3, 2e-3})
        EXPECT_THAT(run.At("V(b)", time), Within(10, 1e-3));
}

TEST_P(LaplaceTransfer, TakesTranscendentalTransfers) {
    const std::string cards =
        "E1 d 0 a 0 laplace=exp(-1m*s) \n E2 q 0 a 0 laplace=1/sqrt(1+1m*s) \n R1 d 0 1 \n"
        "R2 q 0 1 \n";
    const Results ac = Simulate("V1 a 0 0 ac 1 \n" + cards + ".ac list 100");
    // exp(-1m*s) is a pure delay of 1 ms: at 100 Hz the phase is -2 pi * 100 * 1m = -0.2 pi, and
    // the step below arrives between 0.9 and 1.1 ms.
    EXPECT_THAT(ac.Ac("V(d)", 100), Within(std::exp(-0.2i * std::numbers::pi), 1e-6));
    EXPECT_THAT(ac.Ac("V(q)", 100), Within(1.0 / std::sqrt(1.0 + 0.2i * std::numbers::pi), 1e-6));

    const Results step = Simulate("V1 a 0 PULSE(0 1 0 1n 1n 1 2) \n" + cards + ".tran 1u 3m");
    EXPECT_NEAR(step.At("V(d)", 0.9e-3), 0, 0.01);
    EXPECT_NEAR(step.At("V(d)", 1.1e-3), 1, 0.01);
    // The step response of 1/sqrt(1 + s tau) is erf(sqrt(t/tau)).
    EXPECT_NEAR(step.At("V(q)", 1e-3), std::erf(1.0), 0.01);
}

ENGINE_TEST_SUITE(ControlledSource);

TEST_P(ControlledSource, EachKindWithItsGainTableOrPolynomial) {
    // V(a) = 0.5 and 0.5 mA through Vs.
    const char* const circuit = "V1 a 0 0.5 ac 1 \n Vs x 0 0 \n R0 a x 1k \n";
    // Vs holds x at 0, so both controls of the poly(2) card are 0.5 V: 1 + 2*0.5 + 3*0.5 +
    // 0.5*0.5² = 3.625. The squared term adds 2*0.5*0.5 = 0.5 to the slope. For F1 and H1, 1 V on
    // a means 1 mA of control current, so F1 gives 10 mA into 1k, a slope of 10.
    const struct {
        const char* card;
        double value, slope;  ///< of V(b) over V(a)
    } cases[] = {
        {"E1 b 0 a 0 2", 1, 2},
        {"E1 b 0 a 0 table(0 0 1 3)", 1.5, 3},
        {"E1 b 0 poly(2) a 0 a x 1 2 3 0.5", 1 + 1 + 1.5 + 0.125, 2 + 3 + 0.5},
        {"G1 0 b a 0 1m \n R1 b 0 1k", 0.5, 1},
        {"G1 0 b a 0 table(0 0 1 1m) \n R1 b 0 1k", 0.5, 1},
        {"F1 0 b Vs 10 \n R1 b 0 1k", 5, 10},
        {"H1 b 0 Vs 2k", 1, 2},
        {"H1 b 0 poly(1) Vs 1 1k", 1.5, 1},
    };
    for (const auto& [card, value, slope] : cases) {
        const std::string cards = fmt::format("{}{} \n", circuit, card);
        SCOPED_TRACE(cards);
        EXPECT_THAT(Simulate(cards + ".op").Value("V(b)"), Within(value, 1e-9));
        EXPECT_THAT(Simulate(cards + ".ac list 1").Ac("V(b)", 1), Within(slope, 1e-9));
    }
}

}  // namespace
}  // namespace vorna
