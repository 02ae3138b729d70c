/*
 * Checks the figures measured over the visible part of a trace against closed formulas for the RC
 * responses. Measure finds a trace by its text and asks for its rows, whose number and meaning
 * depend on the unit and on the kind of plot. It calls value() on both optionals, so a misspelt
 * trace ends the test with an exception.
 */
#include "waveform/viewer/model/measurement.h"

#include "tests/waveform/viewer/model/plot_fixture.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TraceMeasurements : public PlotTest {
protected:
    TraceMeasurement Measure(std::string_view text) {
        return MeasureTrace(Pane(), Pane().FindTraceByText(text).value(), false).value();
    }

    std::vector<std::string> Lines(std::string_view text) {
        std::vector<std::string> lines;
        // Label and text are joined so that one matcher can check both, in order.
        for (const auto& row : Measure(text).rows) lines.push_back(row.label + row.text);
        return lines;
    }
};

TEST_F(TraceMeasurements, AverageWithRmsOrEnergy) {
    Show(StepResponse(), {"V(out)", "(V(in)-V(out))*I(R1)", "V(in)/V(in)"});
    EXPECT_THAT(Lines("V(out)"), ElementsAre("Interval Start:0s", "Interval End:5ms",
                                             "Average:801.3mV", "RMS:838.3mV"));
    const TraceMeasurement power = Measure("(V(in)-V(out))*I(R1)");
    // The power is exp(-2t / 1 ms) / 1000, whose integral is 0.5 ms * 1 mW = 500 nJ. Divided by 5
    // ms it gives 100 uW.
    EXPECT_NEAR(power.rows[2].value, 100e-6, 1e-8);
    EXPECT_EQ(power.rows[3].text, "500nJ");
    // A ratio without a unit gets neither an RMS nor an energy row.
    EXPECT_EQ(Measure("V(in)/V(in)").rows.size(), 3u);

    // Both limits lie between two neighbouring rows, 1 us apart, so the average has to come from
    // interpolated values.
    Pane().xAxis.low = 1.0001e-3;
    Pane().xAxis.high = 1.0003e-3;
    EXPECT_NEAR(Measure("V(out)").rows[2].value, 1 - std::exp(-1.0002), 1e-6);
}

TEST_F(TraceMeasurements, Bandwidth) {
    Show(FrequencyResponse(), {"V(out)"});
    const TraceMeasurement result = Measure("V(out)");
    // The peak, 1/sqrt(1 + (2 pi 1Hz 1ms)^2) = 0.99998, to three digits.
    EXPECT_EQ(result.rows[2].text, "1V @ 1Hz");
    // This is the area under the magnitude divided by the peak: 159.155 Hz * (asinh(628.3) -
    // asinh(0.00628)) = 1135 Hz. The row checked next agrees with the same area for the squared
    // magnitude, 248.8 Hz.
    EXPECT_NEAR(result.rows[result.mainRow].value, 1135, 1);
    EXPECT_NEAR(result.rows[4].value, 248.8, 0.2);
}

TEST_F(TraceMeasurements, TotalNoise) {
    // This is the thermal noise of 1 kOhm at 300.15 K, about 4.07 nV per root hertz. Over the
    // 248.8 Hz of squared response it adds up to 4.07 * sqrt(248.8) = 64.2 nV.
    const double density = std::sqrt(4 * 1.380649e-23 * 300.15 * 1e3);
    Show(MakeDataset(MakeHeader(kNoisePlot, {"frequency", "V(onoise)"}), DecadeSweep([&](double f) {
                         return Values{density / std::hypot(1, 2 * M_PI * f * 1e-3)};
                     })),
         {"V(onoise)"});
    const TraceMeasurement noise = Measure("V(onoise)");
    EXPECT_EQ(noise.rows[0].text, "1Hz");  // Not a rounding below it, which reads 1000mHz.
    EXPECT_THAT(noise.rows[2].text, testing::MatchesRegex("64\\.2.?nV"));
}

TEST_F(TraceMeasurements, AreRefusedWithTheReason) {
    Show(StepResponse(), {"V(out)/0"});
    // Dividing by zero leaves no finite value to average.
    EXPECT_THAT(ErrorOf([&] { Measure("V(out)/0"); }), HasSubstr("isn't enough data"));
    EXPECT_THAT(ErrorOf([&] { MeasureTrace(Pane(), 0, true); }), HasSubstr("is running"));
    // Only the data is replaced and the trace stays. The refusal for stepped data now comes before
    // the one for lack of values.
    Load(SteppedResponse());
    EXPECT_THAT(ErrorOf([&] { Measure("V(out)/0"); }), HasSubstr(".step'ed"));
}

}  // namespace
}  // namespace vorna
