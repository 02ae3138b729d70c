/*
 * Runs the steps of drawing a plot in their fixed order: prepare the model, lay out the panes,
 * refresh the cursors, then paint. Each stage of painting depends on the room that the layout
 * found, and the returned geometry tells the caller how far it got. Printing first sets aside
 * lines at the foot of the page and gives the rest to the same routine.
 */
#include "waveform/viewer/drawing/plot_painter.h"

#include <QPainter>

#include "waveform/viewer/drawing/annotation_painter.h"
#include "waveform/viewer/drawing/axis_painter.h"
#include "waveform/viewer/drawing/cursor_painter.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/trace_painter.h"
#include "waveform/viewer/model/cursors/readouts.h"

namespace vorna {
namespace {

constexpr QMargins kBorder(6, 4, 6, 4);

}  // namespace

PlotGeometry DrawPlot(const PlotCanvas& canvas, PlotModel& plot, const QRect& window) {
    if (!plot.Data().HasRows()) return {};
    plot.PrepareForPaint();
    const PlotGeometry geometry = LayOutPlot(plot, canvas, window.marginsRemoved(kBorder));
    // Done before the early returns, so the cursors follow the new layout even when nothing is
    // painted.
    plot.RefreshCursors();
    if (!geometry.hasRoomForAxes) return geometry;

    for (const PlotPane& pane : plot.Panes()) {
        DrawPaneAxes(canvas, pane, geometry.spacing, &pane == &plot.ActivePane());
    }
    if (!geometry.hasRoomForTraces) return geometry;
    for (const PlotPane& pane : plot.Panes()) {
        DrawLegend(canvas, pane);
        for (const PlotTrace& trace : pane.traces) DrawTrace(canvas, pane, trace);
    }
    // A loop of its own, so that no curve of any pane covers an annotation.
    for (const PlotPane& pane : plot.Panes()) DrawAnnotations(canvas, pane);
    return geometry;
}

void PrintPlot(const PlotCanvas& canvas, PlotModel& plot, const QRect& page, const QString& path) {
    if (!plot.Data().HasRows()) return;
    const std::vector<std::string> readings = FormatPrintedCursorLines(plot);
    const int lineHeight = canvas.TextHeight();
    // One line more than the readings, for the path. With 3 readings, lines of 20 and a bottom at
    // 1000, the text starts at 920 and the plot ends at 910.
    QPoint line(page.left(), page.bottom() - (std::ssize(readings) + 1) * lineHeight);

    const QRect above(page.topLeft(), QPoint(page.right(), line.y() - lineHeight / 2));
    if (DrawPlot(canvas, plot, above).hasRoomForTraces) DrawCursors(canvas, plot);

    canvas.Painter().setPen(canvas.FrameColor(true));
    for (const std::string& reading : readings) {
        canvas.DrawText(line, reading);
        line.ry() += lineHeight;
    }
    canvas.Painter().drawText(page, Qt::AlignHCenter | Qt::AlignBottom, " ---  " + path + "  --- ");
}

}  // namespace vorna
