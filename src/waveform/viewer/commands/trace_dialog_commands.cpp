/*
 * Runs the trace dialogs and carries their answers back into the plot model. A command or a signal
 * from the view picks a pane, the method fills a request from the model, and the dialog runs until
 * it is answered or canceled. Because panes may change meanwhile, a method that edits the plot
 * keeps the pane's index and looks the pane up afresh before it applies the answer. The view is
 * then laid out, changed and redrawn, in that order. Cursor readouts are separate windows that are
 * refreshed whenever the view reports a cursor change.
 */
#include "waveform/viewer/commands/trace_dialog_commands.h"

#include "platform/dialogs/messages.h"
#include "platform/qt_text.h"
#include "waveform/data/trace_names.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/commands/dialog_support.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/dialogs/add_traces_dialog.h"
#include "waveform/viewer/dialogs/cursor_readouts.h"
#include "waveform/viewer/dialogs/expression_editor.h"
#include "waveform/viewer/dialogs/measurement_dialog.h"
#include "waveform/viewer/dialogs/visible_traces_dialog.h"
#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

TraceDialogCommands::TraceDialogCommands(CRawView& view) : view_(view) {
    PlotModel& plot = view.Plot();
    // The readouts are created before the signals are connected, since UpdateCursorReadouts() uses
    // them without a check.
    readouts_ = std::make_unique<CursorReadouts>(
        &view, CursorReadouts::Handlers{.closed =
                                            [this, &plot] {
                                                // Closing the readout takes the cursors off the
                                                // plot, and the view must then be told to show the
                                                // new state.
                                                DetachCursors(plot);
                                                view_.ShowCursors();
                                            },
                                        .sideChosen =
                                            [this, &plot](std::size_t cursor, AxisSide side) {
                                                SetCursorSide(plot, cursor, side);
                                                view_.ShowCursors();
                                                // Choosing a side happens in the readout window, so
                                                // the keyboard focus is handed back to the plot.
                                                view_.setFocus();
                                            }});

    // Evaluated whenever it is asked, so the commands become available once a dataset is there.
    const auto hasData = [&plot] { return plot.Data().Dataset() != nullptr; };
    view.Bind(cmd::plot::kAddTrace, [this, &plot] { AddTraces(plot.ActivePane()); })
        .EnabledWhen(hasData);
    // The pane is looked up when the command runs, not when it is bound, because the pane under
    // the pop-up differs from one use to the next.
    view.Bind(cmd::plot::kAddTraceToThisPane,
              [this, &view] { AddTraces(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasData);
    view.Bind(cmd::kVisibleTraces, [this, &plot] { EditVisibleTraces(plot.ActivePane()); })
        .EnabledWhen(hasData);
    view.Bind(cmd::plot::kVisibleTracesOfThisPane,
              [this, &view] { EditVisibleTraces(view.ChosenPane(PaneChoice::UnderPopup)); })
        .EnabledWhen(hasData);
    // The signals carry a pane index, which may be out of date, so PaneOrNull() filters it first.
    // With the view as context the connections end with the view; this object is captured too and
    // has to last as long.
    QObject::connect(&view, &CRawView::MeasurementRequested, &view,
                     [this, &plot](std::size_t index, std::size_t trace) {
                         if (PlotPane* pane = PaneOrNull(plot, index))
                             ShowMeasurement(*pane, trace);
                     });
    QObject::connect(&view, &CRawView::TraceEditRequested, &view,
                     [this, &plot](std::size_t index, std::size_t trace) {
                         if (PlotPane* pane = PaneOrNull(plot, index)) EditTrace(*pane, trace);
                     });
    QObject::connect(&view, &CRawView::CursorsChanged, &view, [this] { UpdateCursorReadouts(); });
}

// Defined here because the header only declares CursorReadouts, and unique_ptr needs the complete
// type to delete it.
TraceDialogCommands::~TraceDialogCommands() = default;

void TraceDialogCommands::AddTraces(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    AddTracesRequest request{.checker = ExpressionCheckerOf(view_),
                             .autorange = view_.Settings().waveforms.autoranging,
                             .sizeGrip = !view_.Settings().modes.wine};
    // Starts at variable 0, whereas the list of visible traces starts at 1 and leaves the first
    // variable out.
    request.names = ListedVariableNames(*dataset, 0);
    // Adding a pane can move the whole array, which would leave the reference `pane` dangling, so
    // it is not used after the dialog.
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto answer = RunAddTracesDialog(request);
    if (!answer) return;
    view_.EnsureLaidOut();
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // hides the free one.
    vorna::AddTraces(plot, plot.Panes()[index], answer->expressions, answer->autorange);
    view_.Redraw();
}

void TraceDialogCommands::EditVisibleTraces(PlotPane& pane) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    if (!dataset) return;
    WaveformSettings& settings = view_.Settings().waveforms;
    VisibleTracesRequest request{.autorange = settings.autoranging,
                                 .startWithDialog = settings.startWithVisibleTraces,
                                 .firstShowing = !view_.HasPainted(),
                                 .sizeGrip = !view_.Settings().modes.wine};
    // A variable counts as shown only if the trace with its text is a plain variable; an
    // expression of the same text has index 0 and is listed by the next loop.
    for (const std::string& name : ListedVariableNames(*dataset, 1)) {
        const auto shown = pane.FindTraceByText(name);
        request.items.push_back(
            {name, false, shown && pane.traces[*shown].variableIndex != 0, name});
    }
    // Index 0 marks an expression. Expressions exist only as traces of the pane, so they are
    // listed as shown from the start.
    for (const PlotTrace& trace : pane.traces) {
        if (trace.variableIndex == 0) request.items.push_back({trace.text, true, true});
    }
    // Expressions take their places among the variables.
    std::ranges::stable_sort(request.items, [](const auto& a, const auto& b) {
        return CompareTraceNames(a.text, b.text) < 0;
    });
    // Lets the open dialog edit an entry's text in a nested editor. An empty result means that the
    // editor was canceled.
    request.editText = [this](const std::string& text) -> std::optional<std::string> {
        const auto answer = RunExpressionEditor({.text = text,
                                                 .textOnly = true,
                                                 .checker = ExpressionCheckerOf(view_),
                                                 .sizeGrip = !view_.Settings().modes.wine},
                                                view_.Settings().colors.waveform);
        return answer ? std::optional(answer->text) : std::nullopt;
    };
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto answer = RunVisibleTracesDialog(request);
    if (!answer) return;
    // Stored before the test for changes, so this choice is kept even when the selection stays as
    // it was. Canceling the dialog keeps the old value.
    settings.startWithVisibleTraces = answer->startWithDialog;
    if (!answer->changed) return;
    // The complete list of wanted traces, not the differences: a trace whose text is missing from
    // it is meant to go.
    std::vector<std::string> texts;
    for (const VisibleTraceItem& item : answer->items) {
        if (item.shown) texts.push_back(item.text);
    }
    view_.EnsureLaidOut();
    SetVisibleTraces(plot, plot.Panes()[index], texts, answer->autorange);
    view_.Redraw();
}

void TraceDialogCommands::EditTrace(PlotPane& pane, std::size_t trace) {
    PlotModel& plot = view_.Plot();
    const RawDataset* dataset = plot.Data().Dataset();
    // The trace index arrives with a signal or from a caller, so it is checked against the pane
    // before use.
    if (!dataset || trace >= pane.traces.size()) return;
    // Read only while the request is filled. After the dialog this reference may dangle, so the
    // code below goes by `request` and `target`.
    const PlotTrace& edited = pane.traces[trace];
    ExpressionEditRequest request{.text = edited.text,
                                  .color = edited.color,
                                  .checker = ExpressionCheckerOf(view_),
                                  .sizeGrip = !view_.Settings().modes.wine};
    // Left unset for an expression, which has no single variable behind it.
    if (edited.variableIndex != 0) request.variableName = edited.text;
    // A cursor is ticked only if it is visible and sits on this very trace; one that sits on
    // another trace starts unticked.
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotCursor& shown = pane.cursors[cursor];
        request.cursors[cursor] = shown.shown && shown.traceIndex == trace;
    }
    const std::size_t index = PaneIndexOf(plot, pane);
    const auto answer = RunExpressionEditor(request, view_.Settings().colors.waveform);
    if (!answer) return;
    view_.EnsureLaidOut();
    PlotPane& target = plot.Panes()[index];
    // Deleting ends here, because the index no longer names the edited trace and no cursor may be
    // attached through it.
    if (answer->deleteRequested) {
        DeleteTrace(plot, target, trace, view_.Settings().waveforms.autoranging);
        return view_.Redraw();
    }
    // An empty text keeps the old expression, so clearing the field does not delete the trace. The
    // returned index is the one to use from here on, as the edit may have moved the trace.
    const std::size_t now = vorna::EditTrace(
        plot, target, trace, answer->text.empty() ? request.text : answer->text, answer->color);
    // Acts only where the wish and the present state differ. If cursor 0 is on this trace but
    // unticked, it is detached; if cursor 1 is ticked but sits on another trace, it is attached
    // here; otherwise nothing happens.
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) {
        const PlotCursor& shown = target.cursors[cursor];
        const bool attached = shown.shown && shown.traceIndex == now;
        if (answer->cursors[cursor] && !attached) AttachCursor(plot, target, cursor, now);
        if (!answer->cursors[cursor] && attached) DetachCursor(plot, cursor);
    }
    view_.Redraw();
    view_.ShowCursors();
}

// MeasureTrace() may return nothing, and then no dialog opens. A WaveformError ends as a message,
// so it does not escape into the signal that led here.
void TraceDialogCommands::ShowMeasurement(PlotPane& pane, std::size_t trace) {
    try {
        if (const auto measurement = MeasureTrace(pane, trace, view_.Doc().IsRunning())) {
            RunMeasurementDialog(*measurement);
        }
    } catch (const WaveformError& error) {
        ShowMessage(error.what());
    }
}

/// The readout belongs to its window, and stands on screen only while that window is active.
void TraceDialogCommands::UpdateCursorReadouts() {
    // Checked on each cursor change, so a change in a background window hides its readouts and
    // does not bring them up.
    if (view_.IsInBackground()) return readouts_->HideAll();
    readouts_->Update(view_.Plot(), ToQString(view_.Doc().Title()));
}

}  // namespace vorna
