/*
 * Manages which pane shows which cursor. Since every pane has a record for each cursor, moving one
 * to another pane means copying its record there. ShowCursor does this and first detaches that
 * number everywhere, so that at most one pane shows it. Selecting likewise goes through all panes
 * and leaves at most one record selected.
 */
#include "waveform/viewer/model/cursors/window_cursors.h"

#include "waveform/viewer/model/cursors/cursor_motion.h"

namespace vorna {
namespace {

// The comparison is strict, so a line is caught from up to 3 pixels on either side.
constexpr int kGrabDistance = 4;

/// Makes `record` the cursor of that number, on a trace of this pane.
PlotCursor& ShowCursor(PlotModel& plot, PlotPane& pane, std::size_t cursor, std::size_t trace,
                       PlotCursor record) {
    // The record is passed by value, so detaching or overwriting its source does no harm.
    // Selecting comes after storing it, because SelectCursor skips records that are not shown. The
    // refresh may detach the cursor again, and the caller's further moves then do nothing.
    DetachCursor(plot, cursor);
    record.shown = true;
    record.traceIndex = trace < pane.traces.size() ? trace : 0;
    pane.cursors[cursor] = record;
    SelectCursor(plot, cursor);
    RefreshCursor(pane, pane.cursors[cursor]);
    return pane.cursors[cursor];
}

bool ShowsAnyCurve(const PlotPane& pane) {
    return !pane.Data().IsComplex() || pane.IsAxisShown(0) || pane.IsAxisShown(1);
}

bool IsNear(int a, int b) {
    return std::abs(a - b) < kGrabDistance;
}

}  // namespace

void AttachCursor(PlotModel& plot, PlotPane& pane, std::size_t cursor, std::size_t trace) {
    if (pane.traces.empty()) return;
    PlotCursor& attached = ShowCursor(plot, pane, cursor, trace, pane.cursors[cursor]);
    // Mapping the axis to the span from -1 to 1 puts its centre at 0.
    const double middle = AxisMap(pane.xAxis, -1, 1).ToValue(0);
    MoveCursorToPlottedX(pane, attached, middle);
}

void AttachCursorAtLabel(PlotModel& plot, PlotPane& pane, std::size_t trace) {
    PlotPane* first = plot.FindEnabledCursor(0);
    PlotPane* second = plot.FindEnabledCursor(1);
    if (first && second) {
        // Both are copied before either moves. If one pane shows both cursors, the first call
        // below overwrites the very record that the second call needs.
        const PlotCursor oldFirst = first->cursors[0];
        const PlotCursor oldSecond = second->cursors[1];
        ShowCursor(plot, *first, 1, oldFirst.traceIndex, oldFirst);
        ShowCursor(plot, pane, 0, trace, oldSecond);
    } else if (first) {
        ShowCursor(plot, pane, 0, trace, first->cursors[0]);
    } else if (second) {
        // A lone second cursor keeps its number.
        ShowCursor(plot, pane, 1, trace, second->cursors[1]);
    } else if (ShowsAnyCurve(pane)) {
        AttachCursor(plot, pane, 0, trace);
    }
}

void DetachCursor(PlotModel& plot, std::size_t cursor) {
    for (PlotPane& pane : plot.Panes()) pane.cursors[cursor].Detach();
}

void DetachCursors(PlotModel& plot) {
    for (std::size_t cursor = 0; cursor < kCursorCount; ++cursor) DetachCursor(plot, cursor);
}

void SelectCursor(PlotModel& plot, std::size_t cursor) {
    for (PlotPane& pane : plot.Panes()) {
        for (PlotCursor& record : pane.cursors) record.selected = false;
        pane.cursors[cursor].selected = pane.cursors[cursor].shown;
    }
}

void SetCursorSide(PlotModel& plot, std::size_t cursor, AxisSide side) {
    // Set in all panes, so that the side still holds when the cursor is attached elsewhere from
    // another record.
    for (PlotPane& pane : plot.Panes()) pane.cursors[cursor].onLeftAxis = side == AxisSide::Left;
    plot.RefreshCursors();
}

std::optional<std::size_t> ActiveCursor(const PlotModel& plot) {
    const PlotPane* first = plot.FindEnabledCursor(0);
    const PlotPane* second = plot.FindEnabledCursor(1);
    // The second cursor is active if it is selected or alone; with neither selected, the first is.
    if (second && (!first || second->cursors[1].selected)) return 1;
    return first ? std::optional<std::size_t>(0) : std::nullopt;
}

std::optional<int> MirroredCursorColumn(const PlotModel& plot, const PlotPane& pane,
                                        std::size_t cursor) {
    const PlotPane* owner = plot.FindEnabledCursor(cursor);
    // A Nyquist pane has the real part on its horizontal axis, so a position there has no
    // counterpart in other panes.
    if (!owner || owner == &pane || owner->IsNyquist() || pane.IsNyquist()) return std::nullopt;
    return pane.FoldedXToPixel(owner->cursors[cursor].plottedX);
}

std::optional<std::size_t> HitTestCursor(const PlotModel& plot, Point point, bool secondFirst) {
    const std::optional<std::size_t> index = plot.PaneRectAtPoint(point);
    if (!index) return std::nullopt;
    const PlotPane& pane = plot.Panes()[*index];
    // The order decides which cursor is caught when both are within reach.
    const std::size_t order[] = {secondFirst ? 1u : 0u, secondFirst ? 0u : 1u};
    for (const std::size_t cursor : order) {
        if (!pane.cursors[cursor].shown) continue;
        const Point crossing = CursorPixel(pane, pane.cursors[cursor]);
        if (IsNear(point.x, crossing.x) || IsNear(point.y, crossing.y)) return cursor;
    }
    // Mirrored lines come second, so they cannot take a click from a cursor that belongs to this
    // pane.
    for (const std::size_t cursor : order) {
        const std::optional<int> column = MirroredCursorColumn(plot, pane, cursor);
        if (column && IsNear(point.x, *column)) return cursor;
    }
    return std::nullopt;
}

void DragCursor(PlotModel& plot, const PlotPane& pane, std::size_t cursor, int column) {
    PlotPane* owner = plot.FindEnabledCursor(cursor);
    if (!owner) return;
    if (owner != &pane) {
        if (!MirroredCursorColumn(plot, pane, cursor)) return;
        // The panes may have different limits, so the column goes through its axis value: if
        // column 100 here stands for 5, the owner gets its own column for 5.
        column = owner->FoldedXToPixel(pane.XMap().ToValue(column));
    }
    PlaceCursorAtColumn(*owner, owner->cursors[cursor], column);
}

}  // namespace vorna
