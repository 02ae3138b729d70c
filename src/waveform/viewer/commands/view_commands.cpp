/*
 * Connects the commands of the waveform window that need no trace dialog to the plot, the document
 * and the output functions. BindViewCommands() is the single entry point and calls one function
 * per topic. Handlers and their conditions are lambdas that run long after binding, so they refer
 * to the view and its plot or document and look up the current pane when called. Grid, data points
 * and eye diagram share one table-driven toggle that serves both the menu bar and the pop-up menu.
 * Handlers that push an undo step do so before they change the plot.
 */
#include "waveform/viewer/commands/view_commands.h"

#include "platform/dialogs/messages.h"
#include "platform/output/clipboard.h"
#include "platform/output/metafile.h"
#include "shell/app_context.h"
#include "shell/edit_plot_defs.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/drawing/plot_painter.h"
#include "waveform/viewer/model/commands/axis_commands.h"
#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/model/commands/zoom_commands.h"
#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/delete_tool.h"
#include "waveform/viewer/tools/pointing_tool.h"

namespace vorna {
namespace {

using namespace cmd::plot;

// Each use creates a fresh tool, so no state is left over from an earlier one. The prompt is kept
// as a bare pointer, so it must point to text that lasts, such as a literal or a command's own
// text.
template <class Tool>
CommandBinding& BindMode(CRawView& view, const Command& command, const char* prompt = "") {
    return view.Bind(
        command, [&view, prompt] { view.Tools().SetMode(std::make_shared<Tool>(view), prompt); });
}

// The local reference `plot` names the view's own model, so the lambdas may go on using it after
// this function has returned.
void BindZooming(CRawView& view) {
    PlotModel& plot = view.Plot();
    const auto hasTraces = [&plot] { return !plot.ActivePane().traces.empty(); };
    // The mode is ended first, so no tool is left halfway through a drag while the ranges change.
    // The undo step has to come before the fit, or it would store the new ranges.
    const auto zoomToFit = [&] {
        view.Tools().EndMode();
        plot.PushPlotUndo();
        plot.ZoomToFit();
    };
    const auto autorange = [&plot] {
        plot.PushPlotUndo();
        plot.RefreshAfterDocumentUpdate();
    };
    BindMode<PlotZoomAreaTool>(view, kZoomArea).EnabledWhen(hasTraces);
    BindMode<PlotPanTool>(view, kPan).EnabledWhen(hasTraces);
    view.BindChange(kZoomBack, [&plot] { ZoomBack(plot, plot.ActivePane()); })
        .EnabledWhen(hasTraces);
    view.BindChange(kZoomToFit, zoomToFit).EnabledWhen(hasTraces);
    view.BindChange(kAutorangeY, autorange).EnabledWhen(hasTraces);
    view.BindPaneChange(kFitThisPane, PaneChoice::UnderPopup,
                        [&plot](PlotPane& pane) { ZoomPaneToFit(plot, pane); });
    // Autoranges the one pane directly, where the menu bar's command refreshes the whole plot.
    view.BindPaneChange(kAutorangeThisPane, PaneChoice::UnderPopup, [&plot](PlotPane& pane) {
        plot.PushPlotUndo();
        AutorangePane(pane);
    });
    view.BindToggle(kAutoranging, view.Settings().waveforms.autoranging);
}

void BindPanes(CRawView& view) {
    PlotModel& plot = view.Plot();
    // Deleting is disabled at one pane, which keeps the plot from becoming empty through these
    // commands.
    const auto hasSeveral = [&plot] { return plot.Panes().size() > 1; };
    // Gets the index from the pane's place in the array, so it needs the plot's own pane and not a
    // copy.
    const auto remove = [&plot](PlotPane& pane) { plot.DeletePane(&pane - plot.Panes().data()); };
    view.BindChange(kAddPane, [&plot] { plot.AddPane(); });
    view.BindPaneChange(kDeleteActivePane, PaneChoice::Active, remove).EnabledWhen(hasSeveral);
    view.BindPaneChange(kDeleteThisPane, PaneChoice::UnderPopup, remove).EnabledWhen(hasSeveral);
    view.BindChange(kSyncAxes, [&plot] { plot.SetSyncHorizontalAxes(!plot.SyncsHorizontalAxes()); })
        .CheckedWhen([&plot] { return plot.SyncsHorizontalAxes(); });
}

/// Something that each pane has on or off. The menu bar sets all panes by the active one, and the
/// pop-up menu only its own.
struct PaneSwitch {
    // References to the constants, which have static storage, so they stay valid for as long as
    // the table does.
    const Command& forAllPanes;
    const Command& forThisPane;
    // Plain function pointers: lambdas without captures convert to them, which lets the table be
    // constexpr.
    bool (*isAvailable)(const PlotPane&);
    bool (*isOn)(const PlotPane&);
    // Receives the view as well, because some switches reach beyond the pane, to the settings or
    // to the zoom.
    void (*set)(CRawView&, PlotPane&, bool on);
};

// A new switch needs only a row here, since the binding loop covers the table for both menus.
constexpr PaneSwitch kPaneSwitches[] = {
    {kGrid, kGridOfThisPane, [](const PlotPane&) { return true; },
     [](const PlotPane& pane) { return pane.showGrid; },
     [](CRawView& view, PlotPane& pane, bool on) {
         // The setting follows the latest choice, even when it was made for a single pane.
         view.Settings().waveforms.showGrid = on;
         SetGrid(pane, on);
     }},
    {kMarkPoints, kMarkPointsOfThisPane, [](const PlotPane& pane) { return !pane.traces.empty(); },
     [](const PlotPane& pane) { return pane.largePixels; },
     [](CRawView&, PlotPane& pane, bool on) { pane.largePixels = on; }},
    {kEyeDiagram, kEyeDiagramOfThisPane, [](const PlotPane& pane) { return pane.eye.available; },
     [](const PlotPane& pane) { return pane.ShowsEye(); },
     [](CRawView& view, PlotPane& pane, bool on) {
         // The pane stores the opposite of the switch: turning the eye on sets `suspended` to
         // false. The plot is then fitted again, because folded traces cover another range.
         pane.eye.suspended = !on;
         view.Plot().ZoomToFit();
     }},
};

// `choice` also decides the scope: Active means that all panes are set, UnderPopup only the chosen
// one.
void BindSwitch(CRawView& view, const PaneSwitch& option, PaneChoice choice) {
    const bool all = choice == PaneChoice::Active;
    const auto toggle = [&view, &option, all](PlotPane& chosen) {
        // Computed once, before the loop, since setting a pane changes what isOn() reports. With
        // the active pane on and a second one off, both go off; flipping each in turn would merely
        // swap them.
        const bool on = !option.isOn(chosen);
        // Pushed once outside the loop, so a single undo restores all panes.
        view.Plot().PushPlotUndo();
        // A span of one element lets the single pane pass through the same loop.
        for (PlotPane& pane : all ? view.Plot().Panes() : std::span(&chosen, 1)) {
            option.set(view, pane, on);
        }
    };
    // Availability and check mark come from the chosen pane alone, also when the toggle goes on to
    // set the others. `choice` is a parameter and must be captured by value.
    view.BindPaneChange(all ? option.forAllPanes : option.forThisPane, choice, toggle)
        .EnabledWhen([&, choice] { return option.isAvailable(view.ChosenPane(choice)); })
        .CheckedWhen([&, choice] { return option.isOn(view.ChosenPane(choice)); });
}

void BindEditing(CRawView& view) {
    PlotModel& plot = view.Plot();
    BindMode<DeleteTool>(view, kDeleteMode, kDeleteMode.prompt);
    // Cut uses the delete tool too: it removes what is clicked next, not a selection.
    BindMode<DeleteTool>(view, cmd::kCut, kDeleteMode.prompt);
    view.BindChange(kResetColors, [&plot] { ResetColors(plot); });
    view.Bind(kRedraw, [&view] { view.Redraw(); });
    view.Bind(kEditPlotDefs, [&view] { EditPlotDefs(view.Doc().Context()); });
    // Their keys say so when there is nothing to take back or bring back.
    view.BindChange(cmd::kUndo, [&plot] { plot.UndoPlot(); })
        .EnabledWhen([&plot] { return plot.CanUndo(); })
        .OnKeyWhileDisabled([] { ShowMessage(std::string(kNothingToUndo)); });
    view.BindChange(cmd::kRedo, [&plot] { plot.RedoPlot(); })
        .EnabledWhen([&plot] { return plot.CanRedo(); })
        .OnKeyWhileDisabled([] { ShowMessage(std::string(kNothingToRedo)); });
}

void BindSimulation(CRawView& view) {
    CRawDoc& document = view.Doc();
    // The owner is tested first because a document may have none. The handlers below use Owner()
    // without a test and rely on these conditions.
    const auto isRunning = [&document] { return document.Owner() && document.IsRunning(); };
    const auto canRun = [&document] {
        return document.Owner() && !document.IsRunning() &&
               !document.Context().Hooks().isRunLocked();
    };
    view.Bind(cmd::kRun, [&document] { document.Owner()->RunSimulation(); }).EnabledWhen(canRun);
    view.Bind(cmd::kHalt, [&document] { document.Owner()->HaltSimulation(); })
        .EnabledWhen(isRunning);
    // `isRunning` is a local lambda, so the condition copies it; a reference would dangle once
    // this function returns. During a run, exactly one of restart and pause is enabled.
    view.Bind(cmd::kRestartMarching, [&document] { document.Owner()->SetMarching(true); })
        .EnabledWhen([=, &document] { return isRunning() && !document.Owner()->IsMarching(); });
    view.Bind(cmd::kPauseMarching, [&document] { document.Owner()->SetMarching(false); })
        .EnabledWhen([=, &document] { return isRunning() && document.Owner()->IsMarching(); });
}

// The command stays enabled during a simulation and explains the refusal in a message. Otherwise
// the plot is painted anew for the metafile, at the size of the view, instead of being grabbed as
// a bitmap.
void WriteMetafile(CRawView& view) {
    if (view.Doc().IsRunning()) {
        return ShowMessage(
            "Exporting waveform data to a Windows metafile isn't supported during a simulation.");
    }
    ExportMetafile(view.Doc().Path(), view.rect(), [&view](QPainter& painter) {
        DrawPlot({painter, PlotMedium::Metafile, view.Settings()}, view.Plot(), view.rect());
    });
}

void BindOutputs(CRawView& view) {
    // Both commands copy the same picture. The lambda captures only the view, not the loop
    // variable, which is gone by the time it runs.
    for (const Command* copy : {&cmd::kCopy, &cmd::kCopyBitmap}) {
        view.Bind(*copy, [&view] { SetClipboardPicture(view.grab()); }).EnabledWhen([&view] {
            return !view.Settings().modes.wine;
        });
    }
    view.BindChange(cmd::kWriteMetafile, [&view] { WriteMetafile(view); });
}

}  // namespace

void BindViewCommands(CRawView& view) {
    BindZooming(view);
    BindPanes(view);
    // Iterates by reference because BindSwitch() keeps a reference to the row in its handlers; a
    // copy made by the loop would be gone when they run.
    for (const PaneSwitch& option : kPaneSwitches) {
        BindSwitch(view, option, PaneChoice::Active);
        BindSwitch(view, option, PaneChoice::UnderPopup);
    }
    BindEditing(view);
    BindSimulation(view);
    BindOutputs(view);
}

}  // namespace vorna
