/*
 * Exercises the plot cursors on RC responses whose exact values follow from formulas, so the
 * expected readings are computed and not recorded. Show loads the data, adds the traces, fits the
 * axes and paints. Painting sets the plotting area, so it has to come before a drag, which is
 * given as a pixel column. Pane() and Cursor() look up the active pane on each call, so after
 * AddPane they mean the new pane.
 */
#include "tests/waveform/viewer/model/plot_fixture.h"
#include "waveform/viewer/model/commands/axis_commands.h"
#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/cursors/readouts.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Cursors = PlotTest;

TEST_F(Cursors, ReadTheCurveAndTheirDifference) {
    Show(StepResponse(), {"V(out)"});
    AttachCursor(plot, Pane(), 0, 0);
    AttachCursor(plot, Pane(), 1, 0);
    // Nothing has moved the two cursors apart yet, so there is no horizontal distance to divide
    // by.
    EXPECT_EQ(ReadRealCursors(plot).slope, kNotApplicable);

    // The 5 ms span covers columns 100 to 1100, so column 300 is 1 ms and column 500 is 2 ms. The
    // inverse of the 1 ms between them is the frequency below.
    DragCursor(plot, Pane(), 0, 300);
    DragCursor(plot, Pane(), 1, 500);
    EXPECT_EQ(ReadRealCursors(plot).frequency, "1KHz");
    EXPECT_THAT(FormatPrintedCursorLines(plot),
                ElementsAre("V(out): (1ms,632.121mV)", "V(out): (2ms,864.665mV)",
                            "delta: (1ms,232.544mV)"));
    // The second cursor stands at column 500, and a point two pixels beside it still hits it.
    EXPECT_EQ(HitTestCursor(plot, {502, 400}), 1u);
}

TEST_F(Cursors, StayWithTheirTraceWhereverItGoes) {
    Show(StepResponse(), {"I(R1)", "V(in)"});
    AttachCursorAtLabel(plot, Pane(), 1);
    const auto name = [&] { return ReadRealCursors(plot).cursors[0].traceName; };
    // Traces are grouped by their axis, so these additions shift I(R1) from index 1 to index 3.
    // The cursor has to follow the trace and not the index.
    Add({"V(out)", "V(in)*I(R1)"});
    EXPECT_EQ(name(), "I(R1)");
    DeleteTrace(plot, Pane(), 0, true);
    EXPECT_EQ(name(), "I(R1)");
    plot.AddPane();
    // With the power trace deleted, I(R1) is at index 2 of the first pane, and its cursor changes
    // panes with it.
    MoveTrace(plot, plot.Panes()[0], 2, Pane());
    EXPECT_EQ(plot.FindEnabledCursor(0), &Pane());
    EXPECT_EQ(name(), "I(R1)");
    DeleteTrace(plot, Pane(), 0, true);
    EXPECT_EQ(name(), "");
}

TEST_F(Cursors, MovingEvaluatesNoTraceAgain) {
    Show(StepResponse(), {"V(in)-V(out)"});
    AttachCursorAtLabel(plot, Pane(), 0);
    for (int column = 100; column < 1100; column += 7) {
        DragCursor(plot, Pane(), 0, column);
        Paint();
        EXPECT_NEAR(Cursor().value, std::exp(-Cursor().abscissa / 1e-3), 1e-6);
    }
    // After 143 drags and paints the count still equals a single pass over the rows, so the
    // readings came from values already computed.
    EXPECT_EQ(Pane().CurveOf(Pane().traces[0])->RowsEvaluated(), dataset->RowCount());
}

TEST_F(Cursors, KeysMoveAlongAStepAndAcrossTheVisibleOnes) {
    Show(SteppedResponse(), {"V(out)"});
    AttachCursor(plot, Pane(), 0, 0);
    MoveCursorToAbscissa(Pane(), Cursor(), 1.004e-3);
    // A cursor can rest between rows, which are 10 us apart here. One step back from 1.004 ms
    // therefore reaches 1 ms, and not 0.99 ms, which would read 0.628.
    StepCursor(Pane(), Cursor(), -1);
    // At 1 ms the three steps read 1 - exp(-1), 1 - exp(-1/2) and 1 - exp(-1/4). The repeated
    // 0.221 shows that a jump beyond the last step stays on it.
    for (const double expected : {0.632, 0.393, 0.221, 0.221}) {
        EXPECT_NEAR(Cursor().value, expected, 1e-3);
        JumpCursorVisibleStep(Pane(), Cursor(), 1);
    }
    SetVisibleSteps(Pane(), {true, false, true}, false);
    // From the third step the jump passes over the hidden second one and lands on the first.
    JumpCursorVisibleStep(Pane(), Cursor(), -1);
    EXPECT_NEAR(Cursor().value, 0.632, 1e-3);
    SetVisibleSteps(Pane(), {false, true, true}, false);
    EXPECT_FALSE(Cursor().shown);
    Cursor().shown = true;  // As a click on the label does, which moves it off its hidden step.
    MoveCursorToVisibleStep(Pane(), Cursor());
    EXPECT_NEAR(Cursor().value, 0.393, 1e-3);
    // The move is longer than the step, so it stops at the step's last row, where 5 ms / 2 ms
    // gives the exponent 2.5, and doesn't run on into the next step.
    StepCursor(Pane(), Cursor(), 1000);
    EXPECT_NEAR(Cursor().value, 1 - std::exp(-2.5), 1e-6);
    SetVisibleSteps(Pane(), {false, false, false}, false);
    EXPECT_FALSE(Cursor().shown);
}

TEST_F(Cursors, ReadMagnitudePhaseAndGroupDelay) {
    Show(FrequencyResponse(), {"V(out)", "V(out)**5"});
    AttachCursor(plot, Pane(), 0, 0);
    AttachCursor(plot, Pane(), 1, 1);
    for (PlotCursor& cursor : Pane().cursors) MoveCursorToAbscissa(Pane(), cursor, 1e3);
    EXPECT_NEAR(Cursor().groupDelay, 24.70e-6, 0.03e-6);
    // The fifth power turns five times as far, to about -405 degrees, so the phase must not be
    // wrapped into a single turn.
    EXPECT_NEAR(Cursor(1).phase, 5 * -80.957, 0.01);

    SetLeftAxis(plot, Pane(), VerticalLimitTexts(Pane(), 0), Representation::Bode, true);
    const ComplexReadout readout = ReadComplexCursors(plot);
    EXPECT_EQ(readout.cursors[0].magnitude, "-16.0722dB");
    EXPECT_EQ(readout.cursors[0].phase, "-80.9569\xB0");
    EXPECT_EQ(readout.cursors[0].choice, ComplexReadout::Choice::Phase);
    // The second cursor's fifth power over the first's first power leaves a fourth power: 4 *
    // -16.0722 dB = -64.289 dB.
    EXPECT_THAT(readout.ratio.magnitude, StartsWith("-64.28"));
}

TEST_F(Cursors, WalkAlongNyquistCurves) {
    Show(FrequencyResponse(), {"V(out)"});
    SetLeftAxis(plot, Pane(), VerticalLimitTexts(Pane(), 0), Representation::Nyquist, false);
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 1));
    AttachCursor(plot, Pane(), 0, 0);
    for (const int column : {1050, 600, 150, 800}) {
        DragCursor(plot, Pane(), 0, column);
        EXPECT_EQ(CursorPixel(Pane(), Cursor()).x, column);
        // The response 1/(1 + jx) runs along a circle of radius 0.5 around 0.5 on the real axis.
        // The columns go back and forth to show that a drag works in both directions.
        EXPECT_NEAR(std::hypot(Cursor().realPart - 0.5, Cursor().imaginaryPart), 0.5, 1e-3);
    }
}

TEST_F(Cursors, WalkAlongXyCurvesInTheirStep) {
    Show(SteppedResponse(), {"time"});
    SetHorizontalQuantity(plot, Pane(), "1-V(out)");
    AttachCursor(plot, Pane(), 0, 0);
    MoveCursorToPlottedX(Pane(), Cursor(), 0.5);
    // 1 - V(out) is exp(-t/tau), which falls to 0.5 at t = tau * ln 2.
    EXPECT_NEAR(Cursor().value, 1e-3 * std::log(2), 1e-7);
    // The jump keeps the plotted x of 0.5, not the time, so the time doubles with the time
    // constant.
    JumpCursorVisibleStep(Pane(), Cursor(), 1);
    EXPECT_NEAR(Cursor().value, 2e-3 * std::log(2), 1e-7);
}

TEST_F(Cursors, InAnEyeDiagramTakeTheNearestPeriod) {
    Show(StepResponse(1e6), {"V(out)"});
    EXPECT_THAT(Pane().xAxis, HasLimits(0, 2e-6));
    AttachCursor(plot, Pane(), 0, 0);
    JumpCursorVisibleStep(Pane(), Cursor(), 1);
    JumpCursorVisibleStep(Pane(), Cursor(), 1);
    // The two jumps lead to the pass from 4 us to 6 us. Column 850 is three quarters of the 2 us
    // width, 1.5 us, and the drag stays in that pass: 4 + 1.5 = 5.5 us.
    DragCursor(plot, Pane(), 0, 850);
    EXPECT_NEAR(Cursor().abscissa, 5.5e-6, 1e-12);
    EXPECT_EQ(CursorPixel(Pane(), Cursor()).x, 850);
}

}  // namespace
}  // namespace vorna
