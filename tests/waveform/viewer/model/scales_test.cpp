/*
 * Checks how axis limits and ticks are chosen, from plain rounding up to whole panes that are
 * zoomed, panned, edited or fed by a running simulation. The plot tests load data through Show and
 * then compare limits with HasLimits, which allows a millionth of the span. Tests that use pixels
 * rely on the plotting rectangle set by Paint. A new pane shares the horizontal axis, while
 * vertical axes belong to a pane and follow the units of its traces.
 */
#include "tests/waveform/viewer/model/plot_fixture.h"
#include "waveform/viewer/model/commands/axis_commands.h"
#include "waveform/viewer/model/commands/zoom_commands.h"
#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/model/scales/nice_range.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using Scales = PlotTest;

// The tick comes first and the ends then move outwards to its multiples: 0.3 to 1.2 spans 0.9, so
// the tick is 0.09 and the ends are 3 * 0.09 = 0.27 and 14 * 0.09 = 1.26. A falling range stays
// falling and gets a negative tick.
TEST(NiceRange, RoundsOutwardsToTicks) {
    const struct {
        double low, high, niceLow, niceHigh, tick;
    } cases[] = {{0, 1, 0, 1, 0.1},         {0, 3.7, 0, 4, 0.4},
                 {0, 0.05, 0, 0.05, 0.005}, {0.3, 1.2, 0.27, 1.26, 0.09},
                 {0.3, 1.3, 0.3, 1.3, 0.1}, {-9, 9, -10, 10, 2},
                 {3.7, 0, 4, 0, -0.4},      {2, 2, 2, 2, 7}};
    for (auto [low, high, niceLow, niceHigh, niceTick] : cases) {
        // The start value 7 shows that an empty range, 2 to 2, leaves the tick untouched.
        double tick = 7;
        NiceLinearRange(low, high, tick);
        // The doubles are compared exactly, so the ends must not carry rounding errors.
        EXPECT_THAT((Values{low, high, tick}), ElementsAre(niceLow, niceHigh, niceTick));
    }
}

TEST(NiceRange, ShortLogarithmicRangesAreTickedLinearly) {
    double low = 2, high = 20, tick = 0;
    EXPECT_TRUE(NiceLogRange(low, high, tick));
    EXPECT_THAT((Values{low, high, tick}), ElementsAre(2, 20, 2));
    // The low end is still 2, and 2 to 900 covers 2.65 decades, so the range is rounded to whole
    // decades instead.
    high = 900;
    EXPECT_FALSE(NiceLogRange(low, high, tick));
    EXPECT_THAT((Values{low, high}), ElementsAre(1, 1000));
}

TEST_F(Scales, EveryUnitGetsAnAxisThatIsNeverFlat) {
    Show(StepResponse(), {"I(R1)", "0*V(in)*I(R1)", "v(OUT)", "V(nowhere)"});
    // The unknown V(nowhere) is left out and v(OUT) takes the spelling of the data. The traces
    // stand in the order of their axes from left to right: watts outside, then volts, then amperes
    // on the right.
    EXPECT_THAT(TraceTexts(), ElementsAre("0*V(in)*I(R1)", "V(out)", "I(R1)"));
    ASSERT_EQ(Pane().yAxisCount, 3u);
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 5e-3));
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0, 1));
    EXPECT_EQ(Pane().yAxes[0].tick, 0.1);
    EXPECT_EQ(Pane().yAxes[1].unitText, "A");
    EXPECT_EQ(Pane().yAxes[2].unitText, "W");
    // The power is zero throughout, so the limits are spread around it to keep the span from being
    // zero.
    EXPECT_THAT(Pane().yAxes[2], HasLimits(-1e-3, 1e-3));
    // Pixels count downwards from the top: 550 - 0.2 * 500 = 450.
    EXPECT_EQ(Pane().YMap(0).ToPixel(0.2), 450);
}

TEST_F(Scales, UnitsBeyondSixteenShareTheLastAxis) {
    std::vector<std::string> powers;
    for (int power = 1; power <= 18; ++power) powers.push_back("V(in)**" + std::to_string(power));
    Show(StepResponse(), powers);
    ASSERT_EQ(Pane().yAxisCount, kMaxAxes);
    EXPECT_EQ(Pane().yAxes[15].unitText, "??");
    EXPECT_EQ(std::ranges::count(Pane().traces, 15u, &PlotTrace::axisIndex), 3);
}

TEST_F(Scales, ExtentsEndAtTheLimitsAndLeaveOutHiddenSteps) {
    // The x values fall from 5 to 0 in whole numbers, and each value is the gain times x.
    const auto falling = [](double gain) {
        return Sweep(5, 0, 5, [gain](double x) { return Values{gain * x}; });
    };
    const RawFlags flags{.reverse = true, .stepped = true};
    Show(MakeDataset(MakeHeader(kDcSweepPlot, {"v1", "V(a)"}, flags), falling(1) + falling(10)),
         {"V(a)"});
    Pane().xAxis.low = 1.25;
    Pane().xAxis.high = 1.5;
    // No row lies between 1.25 and 1.5, so both ends are interpolated: 1 * 1.25 from the first
    // step and 10 * 1.5 from the second.
    EXPECT_THAT(ScanPaneExtents(Pane())[0], HasLimits(1.25, 15));
    Pane().xAxis.high = 3.5;
    SetVisibleSteps(Pane(), {true, false}, false);
    // With the second step hidden, the largest value is 1 * 3.5 and not 35.
    EXPECT_THAT(ScanPaneExtents(Pane())[0], HasLimits(1.25, 3.5));
}

TEST_F(Scales, TheGridGivesBothBodeAxesTheSameTicks) {
    Show(FrequencyResponse(), {"V(out)"});
    EXPECT_THAT(Pane().xAxis, HasLimits(1, 1e5));
    EXPECT_THAT(Pane().yAxes[0], HasLimits(1e-3, 1));
    EXPECT_THAT(Pane().yAxes[1], HasLimits(-90, 0));

    SetRightAxis(plot, Pane(), VerticalLimitTexts(Pane(), 1), true, false);
    Pane().yAxes[1].high = 1.4e-3;
    SetGrid(Pane(), true);
    const auto& [magnitude, delay] = std::tie(Pane().yAxes[0], Pane().yAxes[1]);
    // A magnitude axis has its tick in decibels, so its span is a ratio turned into decibels,
    // while the delay axis uses a plain difference. Both must come to 14 intervals for the grid
    // lines to meet.
    EXPECT_NEAR(DecibelsOf(magnitude.high / magnitude.low) / magnitude.tick, 14, 1e-6);
    EXPECT_NEAR((delay.high - delay.low) / delay.tick, 14, 1e-6);
}

TEST_F(Scales, TypedLimitsAreInDecibelsAndGetSaneTicks) {
    Show(FrequencyResponse(), {"V(out)"});
    ManualLimits limits = ManualLimitsOf(Pane());
    EXPECT_EQ(limits.left.low, "-60dB");
    limits.left = {"-40dB", "20dB", "0", AxisMode::Decibel};
    limits.right->tick = "1K";
    SetManualLimits(plot, Pane(), limits);
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0.01, 10));
    // A tick of zero would never get across the axis, so it is replaced by a tenth of the 60 dB
    // span.
    EXPECT_EQ(Pane().yAxes[0].tick, 6);
    // The typed 1000 is wider than the whole axis from -90 to 0, so it is cut to the span of 90.
    EXPECT_EQ(Pane().yAxes[1].tick, 90);
    // Zero has no place on a logarithmic axis and is drawn at the bottom edge.
    EXPECT_EQ(Pane().YMap(0).ToPixel(0), 550);
}

TEST_F(Scales, ZoomAndPanStayInTheDataAndReachAllPanes) {
    Show(StepResponse(), {"V(out)"});
    plot.AddPane();
    plot.SetActivePane(0);
    // The corners may come in either order. Columns 500 and 900 are 2 ms and 4 ms, and rows 300
    // and 50 are 0.5 V and 1 V.
    ASSERT_TRUE(ZoomToBox(plot, Pane(), {900, 300}, {500, 50}));
    EXPECT_THAT(plot.Panes()[1].xAxis, HasLimits(2e-3, 4e-3));
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0.5, 1));
    PanTo(plot, Pane(), {1090, 300});
    // The first pan centres the view on 3.98 ms, giving 2.98 to 4.98 ms. The second would pass the
    // end of the data, so the view stops at 5 ms and keeps its width of 2 ms.
    PanTo(plot, Pane(), {1090, 300});
    EXPECT_THAT(Pane().xAxis, HasLimits(3e-3, 5e-3));
    ZoomBack(plot, Pane());
    Paint();
    // The left end moves out by 1.2 ms, but the right end is already at the end of the data and
    // stays there, so here the width is not kept.
    EXPECT_THAT(Pane().xAxis, HasLimits(1.8e-3, 5e-3));
}

TEST_F(Scales, WithoutAutorangeUnitsKeepTheirLimitsWhenAxesAreRenumbered) {
    Show(StepResponse(), {"I(R1)"});
    SetVerticalLimits(plot, Pane(), 0, {"0", "2m", "0.2m"});
    // The volts take axis 0 and push the amperes to axis 1. The typed limits have to move with
    // their unit, not stay with the index.
    ProbeTrace(plot, "V(out)", false, false);
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0, 1));
    EXPECT_THAT(Pane().yAxes[1], HasLimits(0, 2e-3));
}

TEST_F(Scales, MarginsTellTheirAxisAndLegendEntry) {
    Show(StepResponse(), {"V(out)", "I(R1)", "V(in)*I(R1)"});
    Pane().layout.yLabels.fill({30, 12});
    Pane().layout.legendColumns = 3;
    Pane().layout.legendRows = 1;
    EXPECT_EQ(Pane().AxisAt({60, 200}), 0u);
    // The first axis owns the 40 pixels left of the plotting area, its label width of 30 and a
    // gap. Beyond column 60 the next left axis begins.
    EXPECT_EQ(Pane().AxisAt({59, 200}), 2u);
    EXPECT_EQ(Pane().AxisAt({1190, 200}), 1u);
    const auto width = [](std::string_view) { return 40; };
    // The middle entry is centred at column 600, so a text 40 pixels wide covers 580 to 620.
    // Column 640 is in the same legend column but beside the text.
    EXPECT_EQ(Pane().LegendEntryAt({610, 40}, width), 1u);
    EXPECT_EQ(Pane().LegendEntryAt({640, 40}, width), std::nullopt);
}

TEST_F(Scales, ALiveRunGrowsTheAxesInStridesUnlessTheZoomIsHeld) {
    const auto append = [&](double time, double value) {
        dataset->AppendRows(Values{time, value});
        return plot.ExtendMarchingTraces();
    };
    Show(MakeDataset(MakeHeader(kTransientPlot, {"time", "V(a)"}), {0, 0, 4, 1}), {"2*V(a)"});
    plot.SetPlannedSpan(20);
    plot.RefreshAfterDocumentUpdate(DataUpdate::LiveStarted);
    // The data ends at 4, and the axis goes to 5, a quarter of the planned 20, to leave room for
    // new rows.
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 5));
    EXPECT_EQ(append(5, 1), LiveRepaint::NewRows);
    // A time of 8 is past the axis and 2 * 1.125 = 2.25 is above its top of 2, so both axes grow
    // and the old picture is no longer valid.
    EXPECT_EQ(append(8, 1.125), LiveRepaint::Everything);
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 10));
    EXPECT_THAT(Pane().yAxes[0], HasLimits(0, 3));

    ZoomToBox(plot, Pane(), {100, 50}, {300, 300});
    // The zoom shows 0 to 2, so a row at 10 is out of sight and needs no painting. The held zoom
    // must not grow until ZoomToFit releases it.
    EXPECT_EQ(append(10, 1), LiveRepaint::Nothing);
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 2));
    plot.ZoomToFit();
    EXPECT_EQ(append(19, 1), LiveRepaint::Everything);
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 20));
}

TEST(Series, FindsASpikeInAnyStretchAsItGrows) {
    std::vector<float> values(2000, 1);
    values[3] = NAN;
    values[700] = 9;
    Series series;
    series.Update(std::span<const float>(values).first(710), 0);
    // The second argument tells how many values were taken in before. The spike at 700 belongs to
    // the first call and must survive the second.
    series.Update(values, 710);
    EXPECT_THAT(series.Extent({0, 2000}), HasLimits(1, 9));
    EXPECT_EQ(series.Extent({700, 1999}).high, 9);
    // A stretch leaves out its end, so one ending at 700 misses the spike. A stretch holding only
    // the NaN is empty.
    EXPECT_EQ(series.Extent({1, 700}).high, 1);
    EXPECT_EQ(series.Extent({701, 2000}).high, 1);
    EXPECT_TRUE(series.Extent({3, 4}).IsEmpty());
}

}  // namespace
}  // namespace vorna
