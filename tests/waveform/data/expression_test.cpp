/*
 * Compiles expression text against small in-memory data sets and compares values, units and error
 * messages with figures worked out by hand. The main tables of cases also go through the complex
 * evaluator, which has to agree with the real one on real data. Later tests cover slopes at step
 * borders and in compressed rows, functions and parameters read from a definitions file, and the
 * cutting of one line into several expressions.
 */
#include "tests/waveform/data/sample_data.h"
#include "waveform/data/expression/plot_defs.h"
#include "waveform/data/expression/wave_expression.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One transient row at time 2, with V(a)=5, V(b)=1, I(R1)=0.5, V(u1:d[2])=7 and V(n-)=9. The
// expected results rest on these numbers, and the order of the names fixes the indices that
// `Variables` returns.
RawDataset OneRow() {
    return MakeDataset(
        MakeHeader(kTransientPlot, {"time", "V(a)", "V(b)", "I(R1)", "V(u1:d[2])", "V(n-)"}),
        {2, 5, 1, 0.5, 7, 9});
}

TEST(WaveExpression, HasValuesAndUnits) {
    // Power groups from the right and binds tighter than a leading minus, so `-V(b)**2 + 2**3**2`
    // is -1 + 512 = 511. `limit` takes its bounds in either order: 3 + 1 + 0 = 4. `table`
    // interpolates between its points and holds the end values outside them: 50 + 3 + 1 = 54.
    // `pwrs` keeps the sign that `pwr` drops: -2 + 2 - 1 - 2 + 0 - 1 = -4.
    const struct {
        const char* text;
        double value;
        const char* unit;
    } kCases[] = {
        {"V(a,b)*I(R1)", 2, "W"},
        {"v(A)*i(r1)+-V(b)*I(R1)", 2, "W"},
        {"V(0,a)", -5, "V"},
        {"V(XU1:D[2]) + V(n-) + 1", 17, "V"},
        {"V(a)/I(R1)", 10, "ohm"},
        {"V(a)*I(R1)*time", 5, "J"},
        {"V(a)/time", 2.5, "V/s"},
        {"V(a)**2/5ohm", 5, "W"},
        {"1kHz*time", 2000, ""},
        {"V(a)+I(R1)", 5.5, ""},
        {"-V(b)**2 + 2**3**2", 511, "V\xB2"},
        {"sin(30*V(b)) + cos(60)", 1, ""},
        {"atan2(V(b), -1)", 135, "\xB0"},
        {"db(V(a)*2)", 20, "dB"},
        {"if(V(a) > 4 & !(V(b) == 2), I(R1), 0)", 0.5, "A"},
        {"limit(V(a), 3, 0) + min(V(a), V(b)) + uramp(-V(a))", 4, "V"},
        {"pwrs(-4, 0.5) + pwr(-4, 0.5) + int(-1.5) + floor(-1.5) + u(0) + sgn(-pi)", -4, ""},
        {"table(V(a), 0,0, 10,100) + table(V(a), 0,0, 1,3) + table(V(a), 6,1, 7,2)", 54, ""},
    };
    const RawDataset data = OneRow();
    for (const auto& [text, value, unit] : kCases) {
        SCOPED_TRACE(text);
        const RealWaveExpression real(text, data);
        EXPECT_NEAR(real.At(0), value, 1e-12);
        EXPECT_EQ(real.UnitText(), unit);
        // The absolute value of the complex difference also catches a stray imaginary part.
        EXPECT_NEAR(std::abs(WaveExpression(text, data).At(0) - value), 0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(RealWaveExpression("atan(V(b))", data, {.radians = true}).At(0), M_PI / 4);
    // The indices come back in ascending order, not in order of mention, and node 0 adds none.
    EXPECT_THAT(RealWaveExpression("I(R1)*V(a,0)", data).Variables(), ElementsAre(1, 3));
    EXPECT_EQ(RealWaveExpression("V(a)/1ohm", data).Kind(), QuantityKind::Current);
}

TEST(WaveExpression, NoiseIsADensity) {
    // The data set has no rows, as units follow from the header alone. 1Hz cancels the density's
    // bandwidth under the root, which leaves plain volts.
    const RawDataset data(MakeHeader(kNoisePlot, {"frequency", "V(onoise)"}));
    EXPECT_EQ(RealWaveExpression("V(onoise)", data).UnitText(), "V/Hz\xBD");
    EXPECT_EQ(RealWaveExpression("sqrt(1Hz*(V(onoise))**2)", data).UnitText(), "V");
}

TEST(WaveExpression, ComputesWithComplexData) {
    // Each value is a real and imaginary pair: frequency 10, V(a) = 3+4i and S21(v1) = 2i. The
    // quotient is therefore 2-1.5i, and the square of V(a) is -7+24i.
    const RawDataset data =
        MakeDataset(MakeHeader(kAcPlot, {"frequency", "V(a)", "S21(v1)"}, {.complex = true}),
                    {10, 0, 3, 4, 0, 2});
    const std::pair<const char*, ComplexValue> kCases[] = {
        {"V(a)/S21(v1)", {2, -1.5}}, {"mag(V(a))*frequency", 50}, {"ph(s21(V1))", 90},
        {"re(V(a)) - im(V(a))", -1}, {"sqrt(-4)", {0, 2}},        {"V(a)**2", {-7, 24}},
    };
    for (const auto& [text, value] : kCases) {
        EXPECT_NEAR(std::abs(WaveExpression(text, data).At(0) - value), 0, 1e-12) << text;
    }
    EXPECT_THROW(RealWaveExpression("V(a)", data), WaveformError);
}

TEST(WaveExpression, FailsWhenCompiled) {
    const std::pair<const char*, const char*> kCases[] = {
        {"V(a,nowhere)", "node \"nowhere\""},
        {"2*I(R9)", "no \"I(R9)\""},
        {"Speed", "name \"Speed\""},
        {"f(1)", "Unknown function"},
        {"sin(1,2)", "arguments"},
        {"d()", "arguments"},
        {"table(1,2)", "arguments"},
        {"V(a)+", "Missing"},
        {"", "Missing"},
    };
    // Text that compiles yields no message; the empty string put in its place contains none of the
    // expected parts, so an unexpected success fails as well.
    for (const auto& [text, message] : kCases) {
        EXPECT_THAT(FindExpressionError(text, OneRow()).value_or(""), HasSubstr(message)) << text;
    }
}

TEST(WaveExpression, EvaluatesBlocksAndSlopesWithinEachStep) {
    // Each step falls from 1 to 0 in 501 rows of gain * x², whose first two derivatives are 2 *
    // gain * x and 2 * gain. Their sum, 2 * gain * (x + 1), gives the factors 2 and 6 below.
    const auto step = [](double gain) {
        return Sweep(1, 0, 500, [=](double x) { return Values{gain * x * x}; });
    };
    const RawDataset data = MakeDataset(
        MakeHeader(kDcSweepPlot, {"v1", "V(a)"}, {.stepped = true, .doublePrecision = true}),
        step(1) + step(3));
    // Evaluation starts at row 1, so `values[row - 1]` belongs to `row`. Row 501 opens the second
    // step; a difference taken across that border, or a two-point slope at a step's end (off by
    // about 0.002), would miss the tolerance.
    Values values(data.RowCount() - 1);
    RealWaveExpression("d(V(a)) + d(d(V(a)))", data).Evaluate(1, values);
    for (std::size_t row = 1; row < data.RowCount(); ++row) {
        ASSERT_NEAR(values[row - 1], (row <= 500 ? 2 : 6) * (data.AbscissaAt(row) + 1), 1e-6)
            << row;
    }
}

TEST(WaveExpression, SlopesOfACompressedPulseAreExact) {
    // The negative abscissa -21 marks the middle row of a parabola through (20, 0), (21, 1) and
    // (22, 4), which is (t - 20)². Its slope at 20.5 is 1, while the edge from 8 to 8.5 is a
    // straight line of slope 2.
    const RawDataset data = MakeDataset(MakeHeader(kTransientPlot, {"time", "V(a)"}),
                                        {0, 0, 8, 0, 8.5, 1, 16, 1, 16.5, 0, 20, 0, -21, 1, 22, 4});
    const RealWaveExpression slope("d(V(a))", data);
    EXPECT_EQ(slope.UnitText(), "V/s");
    EXPECT_THAT((Values{slope.At(0, 7), slope.At(1, 8.1), slope.At(2, 9), slope.At(3, 16.1),
                        slope.At(5, 20.5)}),
                ElementsAre(0, 2, 0, -2, 1));
}

TEST(PlotDefs, DefineFunctionsAndParameters) {
    const ScratchDirectory scratch;
    const RawDataset data = OneRow();
    PlotDefsStore definitions;
    // The options point at the store, so the expressions below see whatever the latest `Read` left
    // in it.
    const ExpressionOptions options{.definitions = &definitions};
    CreateMissingPlotDefs(scratch / "plot.defs");
    definitions.Read(scratch / "plot.defs");
    EXPECT_EQ(definitions.ErrorText(), "");

    // `Heat` uses `twice` before its definition and runs on over a `+` line. With V(a)=5 and a
    // load of 50 ohm it gives 10² / 50 = 2 W. The faulty `broken` is reported without spoiling the
    // others.
    definitions.Read(
        scratch.Write("plot.defs",
                      ".func Heat(x, r) {twice(x)**2\n+ / r} ; watts\n.func twice(r)=2*r\n"
                      ".func broken(x) {x+}\n.param Load=50ohm, loop={1+loop}\n"
                      ".func big(x) {x+x+x+x+x+x+x+x+x+x}\n"));
    EXPECT_THAT(definitions.ErrorText(), HasSubstr("broken"));
    const RealWaveExpression heat("heat(V(a), load)", data, options);
    EXPECT_EQ(heat.At(0), 2);
    EXPECT_EQ(heat.UnitText(), "W");
    EXPECT_THAT(FindExpressionError("loop", data, options).value(),
                HasSubstr("in terms of itself"));
    // Each nested `big` repeats its argument ten times, so the expanded text grows tenfold per
    // level and has to be stopped by a limit.
    EXPECT_THAT(
        FindExpressionError("big(big(big(big(big(big(big(big(big(time)))))))))", data, options)
            .value(),
        HasSubstr("too long"));
}

TEST(ExpressionList, IsCutBetweenWholeExpressions) {
    EXPECT_THAT(SplitExpressionList("V(a) + V(b)"), ElementsAre("V(a) + V(b)"));
    // Separators and tabs turn into blanks at the front of the next piece, and trailing ones make
    // no empty piece. An unclosed parenthesis keeps the rest of the line together.
    EXPECT_THAT(SplitExpressionList(" V(a) V(b);\tmax(V(a), 1) ; "),
                ElementsAre(" V(a)", " V(b)", "  max(V(a), 1)"));
    EXPECT_THAT(SplitExpressionList("time V(a V(b)"), ElementsAre("time", " V(a V(b)"));
}

}  // namespace
}  // namespace vorna
