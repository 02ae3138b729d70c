/*
 * Compiles expressions from a small deck and checks their values, slopes, time behaviour and
 * Laplace transfers. Compile puts the text on a B1 card beside a few parameters and functions; a
 * test then evaluates the result with one value per variable, in the order of first appearance.
 * Functions with state also need the time and step of each evaluation, and AdvanceState once a
 * point is accepted. Slopes and time derivatives are compared with finite differences over a
 * shared list of formulas.
 */
#include <numbers>

#include "engine/frontend/expression/operations.h"
#include "tests/engine/frontend/netlist_fixture.h"

namespace vorna {
namespace {

using std::numbers::pi;
using Values = std::vector<double>;

class Expressions : public NetlistTest {
protected:
    BehavioralExpression Compile(const std::string& text, const std::string& name = "v") {
        // The parameter name decides how the text is read. In a laplace expression s is the
        // complex frequency despite the parameter s=6, and in a q expression x is a variable
        // despite x=5. fact calls itself, so the branch of if that is not taken must not be
        // expanded without end.
        const Deck deck = Read("B1 o 0 " + name + "=" + text + "\n.param x=5 s=6\n" +
                               ".func sq(x) {x*x}\n.func fact(n)=if(n<2,1,n*fact(n-1))");
        ParameterCursor cursor = deck.elements[0].parameters.Cursor();
        cursor.Name();
        return cursor.Expression();
    }

    /// The value at the end of a transient run from 0 to 1 s in uneven steps, each tried twice.
    double AfterOneSecond(const std::string& text) {
        BehavioralExpression expression = Compile(text);
        // The evaluation at time 0 gives the functions their starting state.
        double value = expression.Evaluate(Values{0});
        double last = 0;
        for (int point = 1; point <= 2000; ++point) {
            const double time = std::pow(point / 2000.0, 1.5);
            // A trial one second too late comes first, like a step that is then rejected. It must
            // leave no trace: what counts is the evaluation after it, which AdvanceState makes
            // permanent.
            expression.Evaluate(Values{time + 1}, {true, time + 1, time + 1 - last});
            value = expression.Evaluate(Values{time}, {true, time, time - last});
            expression.AdvanceState(time, 1e-5, 1e-9);
            last = time;
        }
        return value;
    }
};

TEST_F(Expressions, HaveTheValuesOfMathematics) {
    // Powers bind tighter than the sign and group from the right: 2**3**2 is 2**9. In logic .4
    // counts as false and .6 as true. The bounds of limit may come in either order, u(0) is 0, and
    // pwr(-2,3) is 8 where pow gives -8. The points of a table may be unsorted, giving 20 at 1.5,
    // and beyond its ends it stays level, giving 100 at 9.
    const std::pair<const char*, double> cases[] = {
        {"1+2*3-4/8", 6.5},
        {"-2**2", -4},
        {"2**3**2", 512},
        {"2**-1*4", 2},
        {"{1k5+'2*x'}", 1510},
        {"sq(3)+fact(4)", 33},
        {"(1<2)+(2<=2)+(1>2)+(1>=2)+(1==1)+(1!=1)", 3},
        {"(1&.4)+2*(0|.6)+4*(1^1)+8*!0+16*(1|1&0)", 26},
        {"limit(9,3,1)+min(1,2)+max(1,2)", 6},
        {"pwr(-2,3)+10*pwrs(-2,2)+pow(-2,3)", -40},
        {"hypot(3,4)+atan2(1,-1)", 5 + 0.75 * pi},
        {"int(-1.7)+10*floor(-1.2)+100*ceil(.1)+1000*round(1.5)", 2079},
        {"u(2)+u(0)+uramp(-3)+sgn(-2)+log(exp(2))+log10(100)", 4},
        {"table(1.5, 2,30, 1,10)+table(9, 0,0, 1,100)", 120},
        {"rand(0.9)", 0.5},
        {"2*x rpar=1", 10},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(Compile(text).Evaluate({}), value) << text;
}

TEST_F(Expressions, NameEachVariableOnce) {
    // Ground adds no variable, and V(A,b) reuses v(a) and adds v(b).
    const BehavioralExpression expression = Compile("V(a,GND)*V(A,b)+Ic(Q1)+time*temp");
    std::string names;
    for (const auto& variable : expression.Variables()) names += variable.Text() + " ";
    EXPECT_EQ(names, "v(a) v(b) ic(q1) time temp ");
    EXPECT_EQ(Compile("1n*x", "q").Variables().size(), 1u);
}

std::vector<std::string> FormulasOfAAndB() {
    std::vector<std::string> formulas = {"a*b-a/b",    "a**b",         "(-a)**3*b",
                                         "atan2(a,b)", "hypot(a,b)",   "pwrs(-a,b)",
                                         "max(a,b)*a", "limit(a,0,b)", "table(a*a,0,0,1,2,5,3)*b"};
    for (const UnaryFunction& function : UnaryFunctions()) {
        // A function whose arguments start at 1 gets a*b+1, to stay within its range for positive
        // a and b.
        formulas.push_back(fmt::format("{}(a*b+{})", function.name, function.lowest == 1 ? 1 : 0));
    }
    return formulas;
}

std::string WithTerms(const std::string& formula, std::string_view a, std::string_view b) {
    std::string text;
    // The padding gives the first and last characters a neighbour to look at. Letters inside a
    // word stay: atan2(a,b) becomes atan2(V(a),V(b)).
    const std::string padded = " " + formula + " ";
    for (std::size_t i = 1; i + 1 < padded.size(); ++i) {
        const bool alone = !IsLetter(padded[i - 1]) && !IsLetter(padded[i + 1]);
        text += alone && padded[i] == 'a'   ? a
                : alone && padded[i] == 'b' ? b
                                            : std::string_view(&padded[i], 1);
    }
    return text;
}

TEST_F(Expressions, DerivativesAreTheSlopesOfTheValues) {
    std::vector<std::string> formulas = FormulasOfAAndB();
    // The points of this table move with b, so its slope in b must include their movement.
    formulas.push_back("table(a, 0,b, 2*b,b*b)");
    for (const std::string& formula : formulas) {
        BehavioralExpression expression = Compile(WithTerms(formula, "V(a)", "V(b)"));
        const Values at = {0.4, 0.7};
        Values derivatives(2);
        expression.EvaluateWithDerivatives(at, derivatives);
        for (int i = 0; i < 2; ++i) {
            Values up = at, down = at;
            up[i] += 1e-6, down[i] -= 1e-6;
            const double slope = (expression.Evaluate(up) - expression.Evaluate(down)) / 2e-6;
            EXPECT_NEAR(derivatives[i], slope, 1e-7) << formula;
        }
    }
}

TEST_F(Expressions, TimeDerivativesMatchFiniteDifferences) {
    for (const std::string& formula : FormulasOfAAndB()) {
        BehavioralExpression expression = Compile(WithTerms(formula, "(time**2)", "(1-time/2)"));
        const auto at = [&](double time) { return expression.Evaluate(Values{time}); };
        // At 0.6 s the terms a and b are 0.36 and 0.7, both positive. The second difference is
        // divided by 1e-8, which magnifies rounding errors, hence its wider tolerance.
        constexpr double kTime = 0.6, kStep = 1e-4;
        const double before = at(kTime - kStep), after = at(kTime + kStep);
        const auto [value, first, second] = expression.EvaluateWithTimeDerivatives(Values{kTime});
        EXPECT_NEAR(first, (after - before) / (2 * kStep), 1e-5) << formula;
        EXPECT_NEAR(second, (after - 2 * value + before) / (kStep * kStep), 1e-4) << formula;
    }
}

TEST_F(Expressions, StayFiniteWhereverANewtonIterationGoes) {
    for (const char* text : {"sqrt(V(a))", "ln(V(a))", "1/V(a)", "V(a)**.5", "asin(V(a))",
                             "exp(V(a))", "if(V(a)>0, ln(V(a)), V(a))"}) {
        BehavioralExpression expression = Compile(text);
        // These voltages reach past the functions' ranges: ln and 1/V have no finite value at 0,
        // and exp(1e4) overflows a double.
        for (const double voltage : {-2.0, 0.0, 1.0, 1e4}) {
            Values slope(1);
            const double value = expression.EvaluateWithDerivatives(Values{voltage}, slope);
            EXPECT_TRUE(std::isfinite(value) && std::abs(slope[0]) <= 1e200) << text << voltage;
        }
    }
}

TEST_F(Expressions, AResistanceBecomesACurrent) {
    BehavioralExpression expression = Compile("2*V(c)*I(R1)");
    // With the voltage of n added, the marked current follows from 2 * V(c) * I + V(n) = 0: 4 I +
    // 8 = 0 gives -2. Its slopes are 8 / (2 * 2^2) = 1 in V(c) and -1 / 4 in V(n), and none in the
    // current itself.
    expression.AddNodeVoltageTerm("0", "n");
    expression.MarkExpressionVariable(1);
    Values derivatives(3);
    EXPECT_EQ(expression.EvaluateWithDerivatives(Values{2, 1, 8}, derivatives), -2);
    EXPECT_EQ(derivatives, (Values{1, 0, -0.25}));
}

TEST_F(Expressions, FunctionsWithStateFollowCalculus) {
    // The third argument of idt holds it at its initial value while true, leaving 2 + 0.25. idtmod
    // wraps 0.5 - 7 = -6.5 into the range from 10 to 12, giving 11.5. A delay that reaches back
    // before the start yields the value at time 0, here 3.
    const std::pair<const char*, double> cases[] = {
        {"idt(3*time**2, 4)", 5},
        {"sdt(idt(1+0*time))", 0.5},
        {"idt(1, 2, time<.75)", 2.25},
        {"idtmod(-7+0*time, .5, 2, 10)", 11.5},
        {"ddt(time**2)", 2},
        {"delay(sin(9*time), .3)", std::sin(6.3)},
        {"absdelay(sin(9*time), time/2)", std::sin(4.5)},
        {"delay(time, 1n)", 1},
        {"delay(time+3, 5)", 3},
    };
    for (const auto& [text, value] : cases) EXPECT_NEAR(AfterOneSecond(text), value, 1e-3) << text;
}

TEST_F(Expressions, AnIntegratorHoldsStillWhilePredicting) {
    BehavioralExpression expression = Compile("idt(V(a), 1)");
    Values slope(1);
    EXPECT_EQ(expression.Evaluate(Values{2}), 1);
    // The last flag marks a prediction, which returns the initial 1. The real step of 1 s then
    // adds the trapezoid (2 + 4) / 2, and its slope is half the step.
    EXPECT_EQ(expression.Evaluate(Values{4}, {true, 1, 1, true}), 1);
    EXPECT_EQ(expression.EvaluateWithDerivatives(Values{4}, slope, {true, 1, 1}), 4);
    EXPECT_EQ(slope[0], 0.5);
}

TEST_F(Expressions, LaplaceTransfersAreEvaluatedOnTheImaginaryAxis) {
    const std::pair<const char*, std::complex<double>> cases[] = {
        {"1/(1+s/2)", {0.5, -0.5}},
        {"s**2+sqrt(-1)", {-4, 1}},
        {"sqrt(s)", {1, 1}},
        {"exp(-s*pi/4)", {0, -1}},
    };
    // The argument is the angular frequency, so s = 2i: 1 / (1 + i) is 0.5 - 0.5i.
    for (const auto& [text, value] : cases) {
        EXPECT_LT(std::abs(Compile(text, "laplace").EvaluateLaplaceAt(2) - value), 1e-14) << text;
    }
    EXPECT_EQ(Compile("1/(1+s**2)", "laplace").EvaluateLaplaceAt(0), 1.0);
    // A pole at zero frequency is an error, not an infinite value.
    EXPECT_THROW(Compile("1/s", "laplace").EvaluateLaplaceAt(0), EngineError);
}

}  // namespace
}  // namespace vorna
