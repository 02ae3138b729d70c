/*
 * Drives the plot window by mouse, keys and menu commands, then reads the result from the panes,
 * the status line, the message boxes or the emitted signals. Each test starts from the window its
 * fixture's constructor fills, and the steps within a test build on each other, since modes,
 * cursors, zoom and the active pane carry over. Positions come from At, Label, Middle or the
 * pane's layout, so no test depends on fixed screen coordinates.
 */
#include <QSignalSpy>

#include "tests/waveform/viewer/support/plot_window_test.h"
#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {
namespace {

using namespace cmd::plot;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

class PlotInteraction : public PlotWindowTest {
protected:
    // V(out) becomes trace 0 and V(in) trace 1. The indices passed to Label rely on this order.
    PlotInteraction() { Show(kLowPass + ".tran 0 5m 0 1u", {"V(out)", "V(in)"}); }

    // The status line is set by the pointer's movement, so the mouse has to move there before the
    // text is read.
    std::string HintAt(QPoint point) {
        MouseMove(point);
        return context.Status().GetStatusText();
    }
};

TEST_F(PlotInteraction, AZoomBoxZoomsUnlessItIsThinOrCancelledAndCanBeUndone) {
    const QPoint from = At(1e-3, 0.8);
    const QPoint to = At(3e-3, 0.4);
    // Seven pixels wide is too thin for a zoom, however tall the box is.
    Drag(from, from + QPoint(7, 30));
    MouseDown(from);
    MouseMove(to);
    // The box spans about 2 ms, but whole pixels may make it slightly less, hence a first digit of
    // 1 or 2.
    EXPECT_THAT(context.Status().GetStatusText(),
                MatchesRegex(R"(dx = [12]\.?[0-9]*ms\(.*Hz\)    dy = .*mV)"));
    ClickAt(to, Qt::RightButton);  // No pop-up menu follows.
    MouseUp(to);
    // Neither the thin box nor the cancelled one may leave an undo step behind.
    EXPECT_FALSE(State(cmd::kUndo).enabled);
    Press("F9");
    Press("Shift+F9");
    EXPECT_THAT(user.MessageTexts(), ElementsAre("Nothing to Undo", "Nothing to Redo"));

    Drag(from, to);
    EXPECT_NEAR(Pane().xAxis.low, 1e-3, 0.21e-3);
    EXPECT_NEAR(Pane().xAxis.high, 3e-3, 0.21e-3);
    EXPECT_NEAR(Pane().yAxes[0].high, 0.8, 0.05);
    Press("F9");
    EXPECT_DOUBLE_EQ(Pane().xAxis.high, 5e-3);
    // Brings the zoom back, so that the panning below starts from a part of the sweep.
    Press("Shift+F9");

    Execute(kPan);
    ClickAt(At(2.8e-3, 0.6));
    EXPECT_NEAR((Pane().xAxis.low + Pane().xAxis.high) / 2, 2.8e-3, 1e-5);
    // Fits the whole sweep again, from 0, and also leaves the pan mode.
    Press("Ctrl+E");
    EXPECT_EQ(Pane().xAxis.low, 0);
    EXPECT_FALSE(view->Tools().InMode());
}

TEST_F(PlotInteraction, ACursorFollowsTheMouseAndTheKeysWithoutEvaluatingItsTrace) {
    view->Doc().AddProbeTrace("2*V(out)");
    ClickAt(Label(2));
    // A reference, so the checks below see each new position of the cursor.
    const PlotCursor& cursor = Pane().cursors[0];
    ASSERT_TRUE(cursor.shown);
    // Counted once the cursor is attached. Moving it and drawing the window must not add to this.
    const std::size_t evaluated = Pane().CurveOf(Pane().traces[2])->RowsEvaluated();

    // The drag has to begin on the cursor's own column to take hold of it. The height is free.
    Drag({CursorPixel(Pane(), cursor).x, At(0, 0.2).y()}, At(1e-3, 0.2));
    EXPECT_NEAR(cursor.abscissa, 1e-3, 1e-5);
    Press("Right");
    EXPECT_GT(cursor.abscissa, 1e-3);
    // The trace is twice the step response, so near 1 ms the cursor reads about 2 * 0.632 = 1.264.
    EXPECT_NEAR(cursor.value, 2 * (1 - std::exp(-cursor.abscissa / 1e-3)), 2e-3);
    Picture();
    EXPECT_EQ(Pane().CurveOf(Pane().traces[2])->RowsEvaluated(), evaluated);
}

TEST_F(PlotInteraction, CursorLinesReachIntoTheOtherPanesAndStayApartWhereTheyMeet) {
    // The longest run of lit pixels down the plot of a pane in one column.
    const auto longestDash = [this](std::size_t pane, int column) {
        const QImage picture = Picture();
        const Box& plot = Pane(pane).layout.plotRect;
        int longest = 0;
        // Two rows at each end are skipped to keep the plot's edges out of a run.
        for (int y = plot.y1 + 2, run = 0; y < plot.y2 - 2; ++y) {
            run = picture.pixelColor(column, y).value() > 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    Execute(kAddPane);
    view->Doc().AddProbeTrace("V(in)");
    ClickAt(Label(0, 0));
    const int column = CursorPixel(Pane(0), Pane(0).cursors[0]).x;
    EXPECT_EQ(MirroredCursorColumn(view->Plot(), Pane(1), 0), column);
    EXPECT_GT(longestDash(1, column), 0);

    ClickAt(Label(0, 1));  // Cursor 1 moves to the other pane and leaves its line behind.
    EXPECT_FALSE(Pane(0).cursors[0].shown);
    EXPECT_TRUE(Pane(1).cursors[0].shown);
    // The mirrored line stays in the same column, so the cursor kept its abscissa when it changed
    // panes.
    EXPECT_EQ(MirroredCursorColumn(view->Plot(), Pane(0), 0), column);

    AttachCursor(view->Plot(), Pane(1), 1, 0);  // On the same column: dots over dashes.
    view->Redraw();
    // The lengths below say nothing about overlapping lines unless both cursors share this column.
    ASSERT_EQ(CursorPixel(Pane(1), Pane(1).cursors[1]).x, column);
    EXPECT_GE(longestDash(1, column), 3);
    // Moves the cursor attached last. The column then holds only the first cursor's dots, each one
    // pixel long.
    Press("Right");
    EXPECT_NE(CursorPixel(Pane(1), Pane(1).cursors[1]).x, column);
    EXPECT_EQ(longestDash(1, column), 1);
}

TEST_F(PlotInteraction, LabelsAreDraggedToOtherPanesAndDeleted) {
    Execute(kAddPane);
    // A new pane is placed above the existing one.
    EXPECT_LT(Middle(1).y(), Middle(0).y());
    ClickAt(Label(0));
    // With Ctrl the trace is copied and stays in its old pane. Without it, as in the next drag,
    // the trace moves and takes its cursor along.
    Drag(Label(1), Middle(1), Qt::ControlModifier);
    Drag(Label(0), Middle(1));
    EXPECT_THAT(TraceTexts(0), ElementsAre("V(in)"));
    EXPECT_THAT(TraceTexts(1), ElementsAre("V(in)", "V(out)"));
    EXPECT_TRUE(Pane(1).cursors[0].shown);

    Press("Del");
    ClickAt(Label(0));
    EXPECT_THAT(TraceTexts(0), IsEmpty());
    // In delete mode a click into the empty pane removes the pane itself. The other one then
    // becomes pane 0.
    ClickAt(Middle(0));
    EXPECT_EQ(view->Plot().Panes().size(), 1U);
    // Ends the delete mode, so the next click on a label no longer removes the trace.
    Press("Esc");
    ClickAt(Label(0));
    EXPECT_EQ(Pane().traces.size(), 2U);
}

TEST_F(PlotInteraction, ThePopUpActsOnThePaneUnderItAndTheMenuBarOnAll) {
    Execute(kAddPane);
    // The answer must be set before the click that opens the menu.
    user.WillPick("Grid");
    ClickAt(Middle(0), Qt::RightButton);
    EXPECT_TRUE(Pane(0).showGrid);
    EXPECT_FALSE(Pane(1).showGrid);
    // One pane of two with a grid does not count as checked. The shortcut therefore turns both on
    // instead of flipping each, which would switch pane 0 off.
    EXPECT_FALSE(State(kGrid).checked);
    Press("Ctrl+G");
    EXPECT_TRUE(Pane(0).showGrid && Pane(1).showGrid);

    // Makes pane 0 active, so that deleting pane 1 proves the pop-up goes by the pointer and not
    // by the active pane.
    ClickAt(Middle(0));
    EXPECT_EQ(view->Plot().ActivePaneIndex(), 0U);
    user.WillPick("Delete this Pane");
    ClickAt(Middle(1), Qt::RightButton);
    EXPECT_EQ(TraceTexts().size(), 2U);
    // The last remaining pane cannot be deleted.
    EXPECT_FALSE(State(kDeleteActivePane).enabled);
}

TEST_F(PlotInteraction, TheStatusLineTellsWhatLiesUnderThePointer) {
    const Box plot = Pane().layout.plotRect;
    // The last digits are left open because a pixel rarely falls exactly on the wanted value.
    EXPECT_THAT(HintAt(At(1.25e-3, 0.55)), MatchesRegex(R"(x = 1\.2..ms    y = 0\.5..V)"));
    EXPECT_EQ(HintAt(Label(1)),
              "Left-Click to redraw V(in)[V],  Right-Click to edit expression. Control-Left Click "
              "to integrate");
    EXPECT_EQ(HintAt({plot.x1 - 9, Middle().y()}),
              "Left-Click to manually enter Left Vertical Axis Limits");
    EXPECT_EQ(HintAt({Middle().x(), plot.y2 + 9}),
              "Click to manually enter Horizontal Axis Limits");
    ClickAt(Label(0));
    // The new cursor stands in the middle of the plot, so the pointer finds it there.
    EXPECT_EQ(HintAt(Middle()), "Left-Click & drag to move Cursor 1");

    // A mode says what a click does, off a trace's name as on it.
    Press("Del");
    EXPECT_EQ(HintAt(At(1.25e-3, 0.55)), kDeleteMode.prompt);
    EXPECT_EQ(HintAt(Label(1)), "Left-Click to delete V(in),  Right-Click to edit.");
    // The prompt has to return once the pointer leaves the label.
    EXPECT_EQ(HintAt(At(3e-3, 0.2)), kDeleteMode.prompt);
}

TEST_F(PlotInteraction, ClicksThatNeedADialogAreAnnounced) {
    // Must come before the spies are made, as it would cut their connections too.
    view->disconnect();  // From the dialogs.
    const QSignalSpy vertical(view, &CRawView::VerticalAxisClicked);
    const QSignalSpy horizontal(view, &CRawView::HorizontalAxisClicked);
    const QSignalSpy measured(view, &CRawView::MeasurementRequested);
    const QSignalSpy edited(view, &CRawView::TraceEditRequested);
    ClickAt({Pane().layout.plotRect.x1 - 9, Middle().y()});
    ClickAt({Middle().x(), Pane().layout.plotRect.y2 + 9});
    ClickAt(Label(1), Qt::LeftButton, Qt::ControlModifier);
    ClickAt(Label(1), Qt::RightButton);
    for (const QSignalSpy* spy : {&vertical, &horizontal, &measured, &edited}) {
        EXPECT_EQ(spy->size(), 1) << spy->signal().toStdString();
    }
    // A plain left click on a label attaches a cursor, but the Ctrl and right clicks above must
    // not.
    EXPECT_FALSE(Pane().cursors[0].shown);
}

}  // namespace
}  // namespace vorna
