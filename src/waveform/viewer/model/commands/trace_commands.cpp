/*
 * Changes which traces and steps the panes show. Most changes run between BeginTraceChange, which
 * takes the snapshot and saves the limits of each unit, and EndTraceChange, which sets the axes,
 * hands out colours across all panes and refreshes the cursors. Limits have to be saved before the
 * traces change, because without autoranging they decide which axes are kept and which are fitted.
 */
#include "waveform/viewer/model/commands/trace_commands.h"

#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/model/scales/pane_axes.h"
#include "waveform/viewer/model/trace_colors.h"

namespace vorna {
namespace {

void BeginTraceChange(PlotModel& plot, PlotPane& pane) {
    plot.PushPlotUndo();
    // Saved while the old traces are still there, so that KeepKnownAxes can tell old units from
    // new ones.
    SaveQuantityAxes(pane);
}

/// Units keep their limits; an axis for a new one is fitted to its traces.
void KeepKnownAxes(PlotPane& pane) {
    AutorangeX(pane);
    for (PlotAxis& axis : std::span(pane.yAxes).first(pane.yAxisCount)) {
        // An empty range marks the axis for the repair below. If a current joins a pane of
        // voltages, the voltage axis has saved limits and stays, while the new one is collapsed
        // and then fitted.
        if (pane.Data().IsReal() && !FindQuantityAxis(pane, axis.unitText)) axis.high = axis.low;
    }
    RepairDegenerateYAxes(pane);
}

void EndTraceChange(PlotModel& plot, PlotPane& pane, bool autorange) {
    // Without rows there is nothing to fit, so the known axes are kept even if autoranging was
    // asked for.
    if (autorange && plot.Data().HasRows()) {
        AutorangePane(pane);
    } else {
        KeepKnownAxes(pane);
    }
    AssignTraceColors(plot.Panes());
    plot.RefreshCursors();
}

/// A text has the same colour in all panes.
bool AddInItsColor(const PlotModel& plot, PlotPane& pane, std::string_view text) {
    return pane.AddTrace(text, FindTraceColor(plot.Panes(), TrimBlanks(text)));
}

// Removes the traces behind the kept one first, as its index holds only until one in front goes.
// With four traces and index 1, the one at 2 is removed twice and then the one at 0 once.
void IsolateTrace(PlotPane& pane, std::size_t trace) {
    while (pane.traces.size() > trace + 1) pane.RemoveTrace(trace + 1);
    while (pane.traces.size() > 1) pane.RemoveTrace(0);
}

}  // namespace

void AddTraces(PlotModel& plot, PlotPane& pane, std::span<const std::string> texts,
               bool autorange) {
    if (texts.empty()) return;
    BeginTraceChange(plot, pane);
    for (const std::string& text : texts) AddInItsColor(plot, pane, text);
    EndTraceChange(plot, pane, autorange);
}

void SetVisibleTraces(PlotModel& plot, PlotPane& pane, std::span<const std::string> texts,
                      bool autorange) {
    BeginTraceChange(plot, pane);
    // Traces that stay are never removed and added again, which is how they keep colours and
    // cursors. Case is ignored, and an empty list removes every trace.
    pane.RemoveTracesIf([&](const PlotTrace& trace) {
        return std::ranges::none_of(
            texts, [&](const std::string& text) { return EqualsNoCase(text, trace.text); });
    });
    for (const std::string& text : texts) {
        if (!pane.FindTraceByText(text)) AddInItsColor(plot, pane, text);
    }
    EndTraceChange(plot, pane, autorange);
}

void DeleteTrace(PlotModel& plot, PlotPane& pane, std::size_t trace, bool autorange) {
    BeginTraceChange(plot, pane);
    pane.RemoveTrace(trace);
    EndTraceChange(plot, pane, autorange);
}

std::size_t EditTrace(PlotModel& plot, PlotPane& pane, std::size_t trace, std::string_view text,
                      TraceColor color) {
    BeginTraceChange(plot, pane);
    PlotTrace& edited = pane.traces[trace];
    // Set before the text is compiled, so a new colour holds even if the text is unchanged or does
    // not compile. In those cases the axes are not touched.
    edited.color = color;
    const std::optional<PlotTrace> replacement = pane.MakeTrace(text, color);
    if (!replacement || EqualsNoCase(replacement->text, edited.text)) return trace;

    edited = *replacement;
    EndTraceChange(plot, pane, true);
    return pane.FindTraceByText(replacement->text).value_or(trace);
}

void CopyTrace(PlotModel& plot, const PlotPane& source, std::size_t trace, PlotPane& target) {
    // An own copy of the text, which stays valid if the source and the target are the same pane
    // and its traces are reallocated.
    const std::string texts[] = {source.traces[trace].text};
    AddTraces(plot, target, texts, true);
}

void MoveTrace(PlotModel& plot, PlotPane& source, std::size_t trace, PlotPane& target) {
    if (&source == &target) return;
    plot.PushPlotUndo();
    target.traces.push_back(source.traces[trace]);
    // Cursors are copied before the trace is removed, while their indices still fit the source.
    // Each replaces the cursor of the same number in the target and points to the trace just
    // appended.
    for (std::size_t number = 0; number < kCursorCount; ++number) {
        const PlotCursor& cursor = source.cursors[number];
        if (!cursor.shown || cursor.traceIndex != trace) continue;
        target.cursors[number] = cursor;
        target.cursors[number].traceIndex = target.traces.size() - 1;
    }
    source.RemoveTrace(trace);
    AutorangePane(source);
    EndTraceChange(plot, target, true);
}

bool ProbeTrace(PlotModel& plot, std::string_view text, bool remove, bool autorange) {
    PlotPane& pane = plot.ActivePane();
    const std::optional<PlotTrace> probed = pane.MakeTrace(text);
    if (!probed) return false;
    const std::optional<std::size_t> shown = pane.FindTraceByText(probed->text);
    // Compared before the remembered text is replaced. Clicks on a, a, b, a, a add a, isolate it,
    // add b, change nothing, and isolate a again. A removal forgets the text, so the next click
    // counts as a first one.
    const bool repeated = EqualsNoCase(pane.probedText, probed->text);
    pane.probedText = remove ? "" : probed->text;
    if (shown && !remove && !repeated) return false;

    BeginTraceChange(plot, pane);
    if (!shown) {
        AddInItsColor(plot, pane, probed->text);
    } else if (remove) {
        pane.RemoveTrace(*shown);
    } else {
        IsolateTrace(pane, *shown);
    }
    EndTraceChange(plot, pane, autorange);
    return true;
}

void ResetColors(PlotModel& plot) {
    plot.PushPlotUndo();
    for (PlotPane& pane : plot.Panes()) {
        // The colours of all panes are cleared before any is assigned, so no old one is found and
        // kept.
        for (PlotTrace& trace : pane.traces) trace.color = {};
    }
    AssignTraceColors(plot.Panes());
}

void SetVisibleSteps(PlotPane& pane, std::vector<bool> visible, bool autorange) {
    pane.stepVisible = std::move(visible);
    if (autorange) AutorangePane(pane);
    const RawDataset* dataset = pane.Data().Dataset();
    for (PlotCursor& cursor : pane.cursors) {
        // The number of steps before the cursor's sample serves as the index of its step. Without
        // a dataset the cursors stay.
        if (dataset && !pane.IsStepVisible(dataset->CountStepsBefore(cursor.sampleIndex))) {
            cursor.Detach();
        }
    }
}

}  // namespace vorna
