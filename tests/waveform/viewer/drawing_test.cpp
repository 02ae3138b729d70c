/*
 * Checks the pixels, tick labels and exported files of a plot, mostly by simulating a small
 * circuit and looking for a trace's color where a formula puts it. Show or ShowRows fills the
 * window, At turns axis values into a pixel, and HasColorNear looks for a color around it. Tests
 * that set fields of a pane directly redraw or zoom to fit before they look at pixels again.
 * Several tests also check a spot that must stay empty, so that color in the wrong place fails
 * too.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <complex>

#include "base/file.h"
#include "tests/waveform/viewer/support/plot_window_test.h"
#include "waveform/data/file/raw_writer.h"
#include "waveform/viewer/drawing/annotation_painter.h"
#include "waveform/viewer/drawing/axis_ticks.h"
#include "waveform/viewer/drawing/curve_stroke.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/model/commands/axis_commands.h"

namespace vorna {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The first trace is drawn in green. The steps of a lone trace take green, blue and red in turn.
constexpr std::size_t kGreen = 2;
constexpr std::size_t kBlue = 3;
constexpr std::size_t kRed = 4;

// Ticks without a label are left out, so the sizes checked below count labels, not tick marks.
std::vector<std::string> Labels(const std::vector<AxisTick>& ticks) {
    std::vector<std::string> labels;
    for (const AxisTick& tick : ticks) {
        if (!tick.label.empty()) labels.push_back(tick.label);
    }
    return labels;
}

class PlotDrawing : public PlotWindowTest {
protected:
    /// A time trace "V(a)" of evenly spaced rows over one second.
    void ShowRows(std::size_t count, const std::function<double(std::size_t)>& valueOf) {
        RawHeader header;
        header.plotName = kTransientPlot;
        header.variables = {{"time", "time"}, {"V(a)", "voltage"}};
        RawWriter writer(scratch / "rows.raw", header);
        for (std::size_t row = 0; row < count; ++row) {
            // Needs at least two rows, as one row would divide zero by zero. With 101 rows, row 50
            // lies at 0.5 s.
            writer.WriteRow(std::array{row / (count - 1.0), valueOf(row)});
        }
        // The file must be complete before the window opens the same path.
        writer.Close();
        Open(scratch / "rows.raw");
    }
};

TEST(ClipSegment, KeepsWhatLiesInsideThePlot) {
    const QRectF plot(0, 0, 100, 100);
    // The line falls 1 for every 2 across, so it leaves at x = 100 with y = 50 + 50 / 2 = 75.
    EXPECT_EQ(ClipSegment({50, 50, 1050, 550}, plot), QLineF(50, 50, 100, 75));
    EXPECT_EQ(ClipSegment({-100, 20, 300, 20}, plot), QLineF(0, 20, 100, 20));
    EXPECT_EQ(ClipSegment({10, 100, 90, 100}, plot), QLineF(10, 100, 90, 100));
    // Both ends overlap the plot's range in one coordinate, but the line passes outside the
    // corner: at x = 0 it is already at y = -10.
    EXPECT_EQ(ClipSegment({-20, 10, 10, -20}, plot), std::nullopt);
}

TEST_F(PlotDrawing, ATransientFollowsItsExponentialOnRoundAxes) {
    Show(kLowPass + ".tran 0 5m 0 1u", {"V(out)"});
    // Times are in units of the 1 ms time constant: 1.0 stands for 1 ms, where the output is 1 -
    // 1/e, about 0.632 V.
    for (const double time : {0.2, 1.0, 3.0}) {
        EXPECT_TRUE(HasColorNear(At(time * 1e-3, 1 - std::exp(-time)), kGreen)) << time;
    }
    // Only 0.032 V below the curve, which shows that the color search is narrow enough to tell
    // them apart.
    EXPECT_FALSE(HasColorNear(At(1e-3, 0.6), kGreen));
    const std::vector<std::string> volts = Labels(VerticalTicks(Pane(), 0, {}));
    ASSERT_EQ(volts.size(), 11U);
    EXPECT_EQ(volts.front(), "0.0V");
    EXPECT_EQ(volts.back(), "1.0V");
    EXPECT_THAT(Labels(HorizontalTicks(Pane(), 8, {})), Contains("2.5ms"));
}

TEST_F(PlotDrawing, TypedLogarithmicLimitsAreLabelledInOneScaleUnlessTickedByDecades) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    // The range of 0.9 V holds ten steps of 90 mV, so every label needs two decimals, and those
    // below one volt must not switch to mV.
    SetVerticalLimits(view->Plot(), Pane(), 0, {"300m", "1.2", "90m", AxisMode::Logarithmic});
    view->Redraw();
    const std::vector<std::string> linear = Labels(VerticalTicks(Pane(), 0, {}));
    ASSERT_GE(linear.size(), 3U);
    EXPECT_EQ(linear.front(), "0.30V");
    EXPECT_EQ(linear.back(), "1.20V");
    EXPECT_THAT(linear, Each(Not(HasSubstr("mV"))));
    // A typed step of 0 leaves the ticks to the decades.
    SetVerticalLimits(view->Plot(), Pane(), 0, {"1m", "1", "0", AxisMode::Logarithmic});
    view->Redraw();
    EXPECT_THAT(Labels(VerticalTicks(Pane(), 0, {})), ElementsAre("0.001", "0.01", "0.1", "1"));
}

TEST_F(PlotDrawing, ASmallWindowThinsItsLabelsAndATinyOneStillMapsValues) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    view->resize(230, 110);
    EXPECT_THAT(Labels(VerticalTicks(Pane(), 0, {})), ElementsAre("0.0V", "0.5V", "1.0V"));
    const std::vector<AxisTick> ticks = HorizontalTicks(Pane(), 8, {});
    ASSERT_GE(ticks.size(), 2U);
    // Neighboring labels overlap unless their ticks are further apart than one label is wide.
    EXPECT_GT(ticks[1].pixel - ticks[0].pixel, Pane().layout.xLabel.width);
    // Too low for a curve to be drawn, yet the mapping must still work: the end of the sweep stays
    // on the right edge.
    view->resize(230, 30);
    EXPECT_FALSE(HasColorNear(Middle(), kGreen));
    EXPECT_EQ(At(5e-3, 0).x(), Pane().layout.plotRect.x2);
}

TEST_F(PlotDrawing, ComplexDataIsShownAsBodeAndNyquist) {
    Show(kLowPass + ".ac dec 100 1 100k", {"V(out)"});
    // The gain at 300 Hz with a time constant of 1 ms: 2 * pi * 300 * 1e-3 = 2 * pi * 0.3. Its
    // magnitude is about 0.47 and its phase about -62 degrees.
    const std::complex<double> gain = 1.0 / std::complex(1.0, 2 * std::numbers::pi * 0.3);
    // The left axis holds plain magnitudes, although its labels read in dB. The phase is looked up
    // on the second axis, in degrees.
    EXPECT_TRUE(HasColorNear(At(300, std::abs(gain)), kGreen));
    EXPECT_TRUE(HasColorNear(At(300, std::arg(gain) * kDegreesPerRadian, 0, 1), kGreen));
    EXPECT_THAT(Labels(HorizontalTicks(Pane(), 8, {})),
                ElementsAre("1Hz", "10Hz", "100Hz", "1KHz", "10KHz", "100KHz"));
    EXPECT_THAT(Labels(VerticalTicks(Pane(), 0, {})), Contains("0dB"));

    Pane().representation = Representation::Nyquist;
    // The axes still span frequency and magnitude, so they must be fitted anew to the real and
    // imaginary parts.
    Execute(cmd::plot::kZoomToFit);
    EXPECT_TRUE(HasColorNear(At(gain.real(), gain.imag()), kGreen));
}

TEST_F(PlotDrawing, ALinearSweepFromAnOddFrequencyIsTickedAtRoundValues) {
    Show(kLowPass + ".ac lin 1000 100 1Meg", {"V(out)"});
    // The axis starts at 100 Hz, but ticks counted from there would all be off by 100 Hz. They lie
    // on multiples of 0.1 MHz instead.
    ASSERT_EQ(Pane().xAxis.low, 100);
    EXPECT_THAT(Labels(HorizontalTicks(Pane(), 8, {})),
                ElementsAre("0.1MHz", "0.2MHz", "0.3MHz", "0.4MHz", "0.5MHz", "0.6MHz", "0.7MHz",
                            "0.8MHz", "0.9MHz", "1.0MHz"));
}

TEST_F(PlotDrawing, EachStepOfALoneTraceHasItsOwnColor) {
    Show(kSteppedLowPass + ".tran 0 5m", {"V(out)"});
    // After 1 ms the three steps have reached 0.632, 0.393 and 0.221 V, which are time constants
    // of 1, 2 and 4 ms.
    EXPECT_TRUE(HasColorNear(At(1e-3, 0.632), kGreen));
    EXPECT_TRUE(HasColorNear(At(1e-3, 0.393), kBlue));
    Pane().stepVisible = {true, false, true};
    view->Redraw();
    EXPECT_FALSE(HasColorNear(At(1e-3, 0.393), kBlue));
    // The third step stays red while the second is hidden, so a color belongs to the step's index
    // and not to its place among the visible ones.
    EXPECT_TRUE(HasColorNear(At(1e-3, 0.221), kRed));
}

TEST_F(PlotDrawing, FallingSweepsAndXYPlotsAreDrawnWhereTheirValuesLie) {
    Show("V1 a 0 0\n R1 a 0 1\n .dc V1 5 0 0.5", {"V(a)**2"});
    EXPECT_TRUE(HasColorNear(At(3, 9), kGreen));
    // The row with V(a) = 3 moves from x = 3 to x = 10 - 3 = 7 and keeps its height of 9.
    Pane().parametricText = "10-V(a)";
    Execute(cmd::plot::kZoomToFit);
    EXPECT_TRUE(HasColorNear(At(7, 9), kGreen));
}

TEST_F(PlotDrawing, AnEyeDiagramWrapsEvenOneLongLineWithoutAFlyback) {
    Show("V1 a 0 PWL(0 0 8u 4)\n .options baudrate=1e6\n .tran 0 8u", {"V(a)"});
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 2e-6);
    // The ramp rises 0.5 V per microsecond and wraps every 2 us. The times 0.5, 2.5, 4.5 and 6.5
    // us share one column, at 0.25, 1.25, 2.25 and 3.25 V.
    for (const double volts : {0.25, 1.25, 2.25, 3.25}) {
        EXPECT_TRUE(HasColorNear(At(0.5e-6, volts), kGreen)) << volts;
    }
    // The first wrap happens at 1 V, so a line drawn back to the left edge would cross this point.
    EXPECT_FALSE(HasColorNear(At(1e-6, 1), kGreen));
}

TEST_F(PlotDrawing, ValuesBelowALogarithmicAxisLeaveAGap) {
    ShowRows(101, [](std::size_t row) { return row > 30 && row < 70 ? 0.0 : 10.0; });
    Pane().yAxes[0] = {.mode = AxisMode::Logarithmic, .low = 0.01, .high = 100, .unitText = "V"};
    view->Redraw();
    // Row 30 holds 10 and row 31 holds 0, which has no logarithm, so the line heads for the axis's
    // low end. Half way there on this scale is sqrt(10 * 0.01) = sqrt(0.1).
    EXPECT_TRUE(HasColorNear(At(0.305, std::sqrt(0.1)), kGreen));
    EXPECT_FALSE(HasColorNear(At(0.5, 0.01), kGreen));
}

TEST_F(PlotDrawing, AnnotationsStayInsideTheirPlot) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    Execute(cmd::plot::kAddPane);
    // Starts before and ends after the sweep of 0 to 5 ms, so both ends have to be cut at the
    // plot's sides.
    Pane(1).InsertAnnotation(
        {{.kind = AnnotationKind::Line, .colorIndex = kRed, .unit = "V"}, -1e-3, 0.5, 9e-3, 0.5});
    // Reaches down to -2 V, far below its own plot.
    Pane(1).InsertAnnotation({{.kind = AnnotationKind::Rectangle, .colorIndex = kRed, .unit = "V"},
                              1e-3,
                              -2,
                              4e-3,
                              0.25});
    view->Redraw();
    const Box& plot = Pane(1).layout.plotRect;
    const int middle = At(0, 0.5, 1).y();
    EXPECT_TRUE(HasColorNear({plot.x1 + 5, middle}, kRed));
    EXPECT_TRUE(HasColorNear({plot.x2 - 5, middle}, kRed));
    EXPECT_TRUE(HasColorNear(At(2e-3, 0.25, 1), kRed));
    EXPECT_FALSE(HasColorNear({plot.x1 - 10, middle}, kRed));
    EXPECT_FALSE(HasColorNear({plot.x2 + 10, middle}, kRed));
    // The added pane lies above the first one, so an uncut left side of the rectangle would run
    // through here.
    EXPECT_FALSE(HasColorNear({At(1e-3, 0).x(), Pane(0).layout.plotRect.y1 + 10}, kRed));
}

TEST_F(PlotDrawing, APrinterWithoutEllipsesStillGetsRoundCircles) {
    for (const bool wine : {false, true}) {
        settings.modes.wine = wine;
        QImage page(200, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawAnnotation(PlotCanvas(painter, PlotMedium::Printer, settings),
                       {{.kind = AnnotationKind::Circle}, {20, 40}, {180, 160}});
        // Painting has to be finished before the page's pixels are read.
        painter.end();
        // The polygon's radius is the mean of the two half axes.
        const int reach = wine ? 70 : 80;
        const int rise = wine ? 70 : 60;
        for (const QPoint onIt : {QPoint(100 + reach, 100), QPoint(100 - reach, 100),
                                  QPoint(100, 100 + rise), QPoint(100, 100 - rise)}) {
            const QImage near = page.copy(QRect(onIt, onIt).adjusted(-1, -1, 1, 1));
            // Three by three pixels of four bytes each make 36 bytes. One dark byte among them is
            // enough to prove the outline passes here.
            EXPECT_LT(*std::ranges::min_element(near.constBits(), near.constBits() + 36), 128)
                << wine << " " << onIt.x() << "," << onIt.y();
        }
        EXPECT_EQ(page.pixelColor(100, 100), Qt::white);
    }
}

TEST_F(PlotDrawing, ASpikeOfOneRowInAMillionStaysVisible) {
    // Apart from the spike the rows alternate between 0 and 0.1. There are far more rows than
    // pixel columns, so drawing just one row per column would almost surely miss it.
    ShowRows(1000001, [](std::size_t row) { return row == 654321 ? 1 : 0.1 * (row % 2); });
    EXPECT_TRUE(HasColorNear(At(0.654321, 0.98), kGreen));
    EXPECT_TRUE(HasColorNear(At(0.2, 0.05), kGreen));
    EXPECT_FALSE(HasColorNear(At(0.64, 0.5), kGreen));
}

TEST_F(PlotDrawing, ClipboardMetafileAndPrinterGetThePlotAndLeaveTheScreenAsItWas) {
    Show(kLowPass + ".tran 0 5m", {"V(out)"});
    // Puts a cursor on the trace, so the pictures compared below include one.
    ClickAt(Label(0));
    const QImage screen = Picture();

    Execute(cmd::kCopyBitmap);
    EXPECT_EQ(QGuiApplication::clipboard()->image(), screen);

    user.WillChooseFiles({scratch / "plot.wmf"});
    Execute(cmd::kWriteMetafile);
    EXPECT_THAT(ReadFile(scratch / "plot.wmf"), AllOf(HasSubstr("V(out)"), HasSubstr("0.5V")));

    QPdfWriter pdf(QString::fromStdString(scratch / "plot.pdf"));
    EXPECT_TRUE(PrintPages(*view, pdf));
    // Writing the metafile and the pages must not leave their own layout or colors behind in the
    // window.
    EXPECT_EQ(Picture(), screen);
}

}  // namespace
}  // namespace vorna
