/*
 * Runs measurement cards on small curves whose results can be worked out by hand, then reads the
 * numbers or reasons back from the report text. Most curves have few rows, so a result that looked
 * at rows alone would be wrong. Further tests cover stepped data, scripts that carry their own
 * parameters, and the harmonics of a triangle wave.
 */
#include "waveform/data/measure/measure.h"

#include "base/number_parse.h"
#include "tests/waveform/data/sample_data.h"
#include "waveform/data/measure/fourier.h"
#include "waveform/data/measure/measure_script.h"

namespace vorna {
namespace {

using testing::HasSubstr;

// Lets a test write its cards as a braced list of texts, one card for each text, kept in the given
// order because a later card may use an earlier result.
struct Cards : std::vector<MeasureCard> {
    Cards(std::initializer_list<std::string> texts) {
        for (const std::string& text : texts) push_back({{text}});
    }
};

struct Case {
    const char* measurement;
    double result;
};

// Runs each case as a card named `m` and takes the number after the first equals sign of the
// report. The tolerance is relative, so an expected 0 would have to be met exactly. The data set
// is taken by value, which lets callers pass a temporary.
void ExpectResults(RawDataset data, std::initializer_list<Case> cases, double tolerance = 1e-5) {
    for (const auto& [measurement, result] : cases) {
        const MeasureReport report =
            RunMeasurements(Cards{std::string(".meas m ") + measurement}, {data});
        SCOPED_TRACE(std::string(measurement) + " gives " + report.text);
        EXPECT_FALSE(report.hasErrors);
        EXPECT_NEAR(LeadingDouble(report.text.substr(report.text.find('=') + 1)), result,
                    tolerance * std::abs(result));
    }
}

/// Two periods between -1 and 1, with rows at the corners only.
RawDataset Triangle(double offset = 0) {
    // The curve rises and falls by 1 per second with a period of 4: V(a) is t - 1 up to 2 and 3 -
    // t from there to 4. The offset is added to the stored times when they are measured.
    RawHeader header = MakeHeader(kTransientPlot, {"time", "V(a)"});
    header.offset = offset;
    return MakeDataset(header, {0, -1, 2, 1, 4, -1, 6, 1, 8, -1});
}

TEST(Measure, EveryFormFollowsTheCurveBetweenRows) {
    // At the rows V(a)**2 is always 1, so its crossings of 0.5 show up between rows alone: the
    // second lies at 1 + sqrt(0.5). A corner that touches the level counts once, which puts
    // crossing 2 of V(a)=1 at 6. TRIG and TARG give the difference of two times: 5.8 - 0.2 = 5.6.
    ExpectResults(Triangle(), {
                                  {"FIND V(a) AT 1.5", 0.5},
                                  {"find V(a)>=0 at=1500m", 1},
                                  {"FIND time*2 WHEN V(a)=-0.5 FALL=1", 7},
                                  {"DERIV V(a) AT 3", -1},
                                  {"WHEN V(a)=0.5", 1.5},
                                  {"WHEN V(a)=0.5 CROSS=2", 2.5},
                                  {"WHEN V(a)=0.5 RISE=LAST", 5.5},
                                  {"WHEN V(a)=0.5 LAST", 6.5},
                                  {"WHEN V(a)=0.5 TD=2 RISE=1", 5.5},
                                  {"WHEN V(a)=1 CROSS=2", 6},
                                  {"WHEN V(a)**2=0.5 CROSS=2", 1 + std::sqrt(0.5)},
                                  {"WHEN V(a)=time/4", 4 / 3.0},
                                  {"AVG abs(V(a))", 0.5},
                                  {"RMS V(a)", std::sqrt(1 / 3.0)},
                                  {"INTEG V(a) FROM 1 TO 3", 1},
                                  {"MAX V(a) TO 1.25", 0.25},
                                  {"MIN V(a) FROM=1.5 TO=2.25", 0.5},
                                  {"PP V(a)", 2},
                                  {"TRIG V(a) VAL=-0.8 RISE=1 TARG V(a) VAL=0.8 RISE=2", 5.6},
                                  {"TRIG AT=0.5 TARG V(a) VAL 0 FALL 1", 2.5},
                                  {"PARAM {2*pi}", 2 * M_PI},
                              });
    const RawHeader header = MakeHeader(kTransientPlot, {"time", "V(a)"});
    // The negated abscissa makes this the parabola 4t - t² through (0, 0), (1, 3) and (4, 0). Its
    // peak of 4 at time 2 falls on no row, and its area is 32 - 64 / 3 = 32 / 3.
    ExpectResults(MakeDataset(header, {0, 0, -1, 3, 4, 0}),
                  {{"MAX V(a)", 4}, {"INTEG V(a)", 32 / 3.0}}, 1e-4);
}

TEST(Measure, TimesAreThoseOfTheSimulation) {
    // The rows are stored from 0 to 8 but measured as 10 to 18, so both the AT given and the times
    // reported include the offset.
    ExpectResults(Triangle(10),
                  {{"FIND V(a) AT 11.5", 0.5}, {"WHEN V(a)=0", 11}, {"MAX time", 18}});
}

TEST(Measure, WorksOnFallingSweepsComplexDataAndOperatingPoints) {
    // The sweep runs from 4 down to 0 with V(a) twice the abscissa. FALL follows the order of the
    // rows, in which V(a) drops, while the integral from 0 to 1 is still positive.
    ExpectResults(MakeDataset(MakeHeader(kDcSweepPlot, {"v1", "V(a)"}), {4, 8, 2, 4, 0, 0}),
                  {{"AVG V(a)", 4}, {"INTEG V(a) FROM 0 TO 1", 1}, {"WHEN V(a)=3 FALL=1", 1.5}});
    const RawHeader ac = MakeHeader(kAcPlot, {"frequency", "V(a)"}, {.complex = true});
    // A complex V(a) is measured by its magnitude. The corner of the low pass is at 1 / (2 * pi *
    // 1 ms) = 159.155 Hz, where the magnitude is sqrt(0.5) and the phase -45 degrees.
    ExpectResults(MakeDataset(ac, Sweep(0, 500, 500, LowPassRow)),
                  {{"WHEN V(a)=sqrt(0.5)", 159.155},
                   {"FIND ph(V(a)) WHEN db(V(a))=-3.0103", -45},
                   {"FIND V(a) AT 159.155", std::sqrt(0.5)},
                   {"MIN db(V(a))", -10.3621}},
                  1e-4);
    // V(a) turns from 1 to i. Halfway along the straight line between them the magnitude would be
    // 0.707, but the minimum has to stay 1.
    ExpectResults(MakeDataset(ac, {1, 0, 1, 0, 2, 0, 0, 1}),
                  {{"MIN mag(V(a))", 1}, {"MIN V(a)", 1}});
    ExpectResults(MakeDataset(MakeHeader(kOperatingPointPlot, {"V(a)", "V(b)"}), {-3, 2}),
                  {{"FIND V(a,b)", -5}, {"PARAM V(a)*V(b)", -6}, {"AVG V(a)", -3}});
}

TEST(Measure, ReportsEachStepWithItsOwnParametersAndResults) {
    RawDataset data = MakeDataset(MakeHeader(kTransientPlot, {"time", "V(a)"}, {.stepped = true}),
                                  {0, 0, 1, 4, 0, 0, 1, 1});
    // `k` is supplied by step as 1 and then 2, while `r` comes from the step lines. `top*k/r` is
    // thus 4 * 1 / 3 = 1.33 and then 1 * 2 / 6 = 0.333, which needs the result of `top` from the
    // same step.
    MeasureContext context{data, {}, {}, 3, [](std::size_t step, const std::string& name) {
                               return name == "k" ? std::optional(step + 1.0) : std::nullopt;
                           }};
    context.steps.AddStepLine("r=3");
    context.steps.AddStepLine("r=6");
    const Cards cards{".meas tran top MAX V(a)", ".meas ac other MAX V(a)", ".meas x PARAM top*k/r",
                      ".meas t WHEN V(a)=2"};
    // The card meant for an AC analysis leaves no trace on transient data. `t` fails in the second
    // step, where V(a) ends at 1, without losing its result from the first.
    EXPECT_EQ(RunMeasurements(cards, context).text,
              "top: MAX(V(a))=4 FROM 0 TO 1  R=3  (Run: 1/2)\ntop: MAX(V(a))=1 FROM 0 TO 1  R=6  "
              "(Run: 2/2)\n"
              "x: top*k/r=1.33  R=3  (Run: 1/2)\nx: top*k/r=0.333  R=6  (Run: 2/2)\n"
              "t: time=0.5  R=3  (Run: 1/2)\nMeasurement \"t\" failed  R=6  (Run: 2/2)\n"
              "    There is no such crossing of V(a) through 2\n");
}

TEST(Measure, SaysWhyItFailedAndGoesOn) {
    const std::pair<const char*, const char*> kCases[] = {
        {"FIND V(a) AT 9", "outside the data"},
        {"AVG V(a) TO 9", "outside the data"},
        {"FIND V(b) AT 1", "node \"b\""},
        {"PARAM V(a)", "no single value"},
        {"FIND V(a) AT V(a)", "not a constant"},
        {"WHEN V(a)=0 RISE=3", "no such crossing"},
        {"WHEN V(a)=0 RISE=0", "no such crossing"},
        {"PARAM sqrt(-1)", "not a number"},
        {"MEDIAN V(a)", "Missing FIND"},
        {"AVG V(a) UNTIL 2", "Unexpected \"UNTIL\""},
        {"MAX sqrt(-2+V(a))", "not a number"},
    };
    RawDataset data = Triangle();
    for (const auto& [measurement, reason] : kCases) {
        // `needy` depends on the failed `m` and has to fail with it, while `next` depends on
        // nothing and has to succeed, so one error neither spreads further nor ends the run.
        const Cards cards{std::string(".meas m ") + measurement, ".meas needy PARAM m",
                          ".meas next PARAM 1"};
        const MeasureReport report = RunMeasurements(cards, {data});
        EXPECT_TRUE(report.hasErrors);
        EXPECT_THAT(report.text,
                    testing::AllOf(HasSubstr(reason), HasSubstr("Measurement \"needy\" failed"),
                                   HasSubstr("next: 1=1")));
    }
}

TEST(MeasureScript, WritesItsResultsBesideItself) {
    const ScratchDirectory scratch;
    RawDataset data = Triangle();
    // The `level` inside the subcircuit must not replace the outer 0.5. The card goes on over a
    // `+` line behind a comment, and its first fall through 0.5 is at 2.5.
    const std::string text =
        "A netlist\nR1 a 0 1k\n.param level=0.5\n.subckt s a\n.param level=0\n.ends\n"
        "* comment\n.MEASURE t WHEN V(a)={level} ; first\n+ FALL=1\n";
    const auto script = scratch.Write("x.mout", text);
    // A returned value is an error message. Writing the results over the script itself is refused,
    // and the default output path adds a second extension even to a script already named `.mout`,
    // so the text stays unchanged.
    EXPECT_TRUE(RunMeasureScript(script, script, {data}));
    EXPECT_EQ(RunMeasureScript(script, MeasureOutputPath(script), {data}), std::nullopt);
    EXPECT_EQ(scratch.Read("x.mout.mout"), "t: time=2.5\r\n");
    EXPECT_EQ(scratch.Read("x.mout"), text);
    EXPECT_TRUE(RunMeasureScript(scratch / "missing", scratch / "out", {data}));
}

TEST(Fourier, FindsTheOddHarmonicsOfATriangle) {
    // The series is 8 / pi^2 * sum of -cos(n w t) / n^2; the distortion up to n = 5 is that of 1/9
    // and 1/25.
    RawDataset data = Triangle();
    const MeasureReport report = RunFourierAnalyses(Cards{".four 0.25 5 V(a)+2"}, {data});
    EXPECT_THAT(report.text, HasSubstr("DC component: 2\n"));
    // The first amplitude is 8 / pi² = 0.81057, and -cos is a sine shifted by -90 degrees. The
    // distortion is sqrt(1 / 81 + 1 / 625) = 11.809 percent.
    EXPECT_THAT(report.text, HasSubstr("1    2.5000e-01    8.1057e-01    1.0000e+00      -90.00"));
    EXPECT_THAT(report.text, HasSubstr("Total Harmonic Distortion: 11.809"));
    // One period at 0.1 Hz lasts 10 seconds, longer than the 8 seconds of data. The others have a
    // zero frequency, no harmonics, no expression and an unknown node.
    for (const char* card :
         {".four 0.1 V(a)", ".four 0 V(a)", ".four 1 0 V(a)", ".four 1", ".four 1 V(b)"}) {
        EXPECT_TRUE(RunFourierAnalyses(Cards{card}, {data}).hasErrors) << card;
    }
}

}  // namespace
}  // namespace vorna
