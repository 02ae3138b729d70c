/*
 * Works out what lies at a point of a waveform window by asking for one kind of thing after
 * another; the first match wins, so the order of the tests decides between things that overlap.
 */
#include "waveform/viewer/tools/plot_hit.h"

#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/plot_layout.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {

PlotHit HitTestPlot(const PlotModel& plot, Point point, const PlotTextMeasure& measure) {
    using enum PlotHit::Kind;
    const std::optional<std::size_t> index = plot.PaneAtPoint(point);
    // Without rows of data nothing is reported, not even a label or an axis.
    if (!index || !plot.Data().HasRows()) return {};
    const PlotPane& pane = plot.Panes()[*index];
    const TextWidthFunction widthOf = measure.TextWidths();

    if (const auto trace = pane.LegendEntryAt(point, widthOf)) return {TraceLabel, *index, *trace};
    if (XTitleRect(pane, widthOf).contains(point.x, point.y)) return {XTitle, *index};
    if (const auto cursor = HitTestCursor(plot, point, ActiveCursor(plot) == 1)) {
        return {Cursor, *index, *cursor};
    }
    if (const auto axis = pane.AxisAt(point)) return {VerticalAxis, *index, *axis};
    return {pane.layout.InXAxisArea(point.y) ? HorizontalAxis : Plot, *index};
}

std::optional<AnnotationHit> FindAnnotationAt(const PlotModel& plot, Point point,
                                              const PlotTextMeasure& measure) {
    // Unlike the test above, this does not look up the pane at the point first; the annotations of
    // each pane are tried, and the lowest pane index wins.
    for (std::size_t pane = 0; pane < plot.Panes().size(); ++pane) {
        if (const auto found =
                HitTestAnnotation(plot.Panes()[pane], point, measure.ForAnnotations())) {
            return AnnotationHit{pane, *found};
        }
    }
    return std::nullopt;
}

}  // namespace vorna
