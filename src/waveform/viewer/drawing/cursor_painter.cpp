/*
 * Draws cursor lines in every pane and boxes around the legend names of traces with cursors. Both
 * functions read pixel positions from the pane layouts, so they follow the layout of the plot.
 * CursorLines collects the lines of one pane, and DrawCursorLines chooses their dash pattern.
 */
#include "waveform/viewer/drawing/cursor_painter.h"

#include <QPainter>

#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/plot_layout.h"
#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/cursors/window_cursors.h"

namespace vorna {
namespace {

/// A line that lies on one drawn before is dashed, so that both can be told.
void DrawCursorLines(const PlotCanvas& canvas, const QList<QLine>& lines) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // The search finds the first equal line, so an earlier index means a repeat. Only lines of
        // the same pane are compared.
        const bool covers = lines.indexOf(lines[index]) < index;
        canvas.Painter().setPen(
            canvas.FinePen(canvas.CursorColor(), covers ? Qt::DashLine : Qt::DotLine));
        canvas.Painter().drawLine(lines[index]);
    }
}

QList<QLine> CursorLines(const PlotModel& plot, const PlotPane& pane) {
    const Box& box = pane.layout.plotRect;
    QList<QLine> lines;
    for (std::size_t number = 0; number < kCursorCount; ++number) {
        // A cursor shown in this pane replaces the mirrored column with its own and adds a
        // horizontal line.
        std::optional<int> column = MirroredCursorColumn(plot, pane, number);
        if (pane.cursors[number].shown) {
            const Point at = CursorPixel(pane, pane.cursors[number]);
            column = at.x;
            if (at.y >= box.y1 && at.y <= box.y2) lines << QLine(box.x1, at.y, box.x2, at.y);
        }
        // Column and row are tested separately, so a cursor above or below the plot still shows
        // its vertical line.
        if (column && *column >= box.x1 && *column <= box.x2) {
            lines << QLine(*column, box.y1, *column, box.y2);
        }
    }
    return lines;
}

}  // namespace

void DrawCursors(const PlotCanvas& canvas, const PlotModel& plot) {
    for (const PlotPane& pane : plot.Panes()) DrawCursorLines(canvas, CursorLines(plot, pane));
}

void DrawCursorLabelMarks(const PlotCanvas& canvas, const PlotModel& plot) {
    constexpr int kPadding = 3;
    // The mask clears the top bit of each channel: 255 becomes 127, while 100 stays 100.
    const QColor halfBright = QColor::fromRgb(canvas.CursorColor().rgb() & 0x7F7F7F);
    canvas.Painter().setPen(canvas.FinePen(halfBright, Qt::DotLine));
    for (const PlotPane& pane : plot.Panes()) {
        for (const PlotCursor& cursor : pane.cursors) {
            // A compact legend has no drawn names to box in.
            if (!cursor.shown || pane.layout.compactLegend) continue;
            const QSize size = canvas.MeasurePlotText(pane.traces[cursor.traceIndex].text);
            const QPoint top = LegendAnchor(pane, cursor.traceIndex);
            // An outline covers one pixel more than its given height, hence the 1 taken off.
            canvas.Painter().drawRect(top.x() - size.width() / 2 - kPadding, top.y(),
                                      size.width() + 2 * kPadding, size.height() - 1);
        }
    }
}

}  // namespace vorna
