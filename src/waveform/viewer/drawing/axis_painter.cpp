/*
 * Draws the axes of one pane, and its legend as a separate call. Tick positions come from
 * HorizontalTicks and VerticalTicks, while label widths and the plot rectangle are read from the
 * pane's layout, so the pane must be measured and laid out first. AxisPainter goes through the
 * horizontal axis, the shown vertical axes, the frame and the title, switching between the dotted
 * grid pen and the frame pen as it goes.
 */
#include "waveform/viewer/drawing/axis_painter.h"

#include <QPainter>

#include "platform/qt_geometry.h"
#include "waveform/viewer/drawing/axis_ticks.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/drawing/plot_layout.h"

namespace vorna {
namespace {

// Keeps references to the canvas, its painter and the pane, so it must not outlive them;
// DrawPaneAxes uses it as a temporary.
class AxisPainter {
public:
    AxisPainter(const PlotCanvas& canvas, const PlotPane& pane, int spacing, bool active)
        : canvas_(canvas),
          painter_(canvas.Painter()),
          pane_(pane),
          plot_(pane.layout.plotRect),
          spacing_(spacing),
          framePen_(canvas.FinePen(canvas.FrameColor(active))),
          gridPen_(canvas.FinePen(canvas.GridColor(), Qt::DotLine)) {}

    void Draw() const {
        DrawHorizontalAxis();
        for (std::size_t axis = 0; axis < pane_.yAxisCount; ++axis) {
            // A pane without traces gets no vertical axes, but still its horizontal axis and
            // frame.
            if (!pane_.traces.empty() && pane_.IsAxisShown(axis)) DrawVerticalAxis(axis);
        }
        painter_.setPen(framePen_);
        painter_.drawRect(ToQRectF(plot_).toRect());
        const QRect title = XTitleRect(pane_, canvas_.TextWidths());
        if (!title.isEmpty()) canvas_.DrawText(title.topLeft(), pane_.XTitle());
    }

private:
    bool HasGrid() const { return pane_.showGrid && !pane_.traces.empty(); }

    /// A long tick stops short of its label.
    int LengthOf(const AxisTick& tick) const {
        // With a spacing of 12 a long tick is 8 pixels and a short one 4, while the label starts
        // at 12.
        return tick.isLong ? spacing_ * 2 / 3 : spacing_ / 3;
    }

    void DrawHorizontalAxis() const {
        for (const AxisTick& tick : HorizontalTicks(pane_, spacing_, canvas_.NumberNotation())) {
            const int x = tick.pixel;
            // Lines on the edges are left out, since the frame is drawn there.
            if (HasGrid() && x > plot_.x1 && x < plot_.x2) {
                painter_.setPen(gridPen_);
                painter_.drawLine(x, plot_.y2, x, plot_.y1);
            }
            // The grid line above is drawn even in a pane whose layout leaves out the tick labels.
            if (!pane_.layout.drawsXTickLabels) continue;
            painter_.setPen(framePen_);
            painter_.drawLine(x, plot_.y2, x, plot_.y2 + LengthOf(tick));
            canvas_.DrawText({x, plot_.y2 + spacing_}, tick.label, Qt::AlignHCenter);
        }
    }

    /// Beyond the label columns of the nearer axes on its side.
    int AxisLineX(std::size_t axis) const {
        int offset = 0;
        // Even axes stand on the left and odd ones on the right, so stepping by two visits one
        // side only. With a spacing of 10 and a label width of 30 on axis 0, axis 2 lies 30 + 10 +
        // 5 = 45 pixels left of the plot. A hidden nearer axis is counted too.
        for (std::size_t nearer = axis % 2; nearer < axis; nearer += 2) {
            offset += pane_.layout.yLabels[nearer].width + spacing_ + spacing_ / 2;
        }
        return axis % 2 == 0 ? plot_.x1 - offset : plot_.x2 + offset;
    }

    void DrawVerticalAxis(std::size_t axis) const {
        const bool left = axis % 2 == 0;
        // Only one axis draws the horizontal grid lines: the first if it is shown, otherwise the
        // second. Two sets of ticks would give two interleaved grids.
        const bool ownsGrid = HasGrid() && axis == (pane_.IsAxisShown(0) ? 0 : 1);
        const int x = AxisLineX(axis);
        // Labels are right-aligned on both sides, so on the right the anchor is the far end of the
        // label column.
        const int labelEnd = left ? x - spacing_ : x + spacing_ + pane_.layout.yLabels[axis].width;
        painter_.setPen(framePen_);
        painter_.drawLine(x, plot_.y1, x, plot_.y2);
        for (const AxisTick& tick : VerticalTicks(pane_, axis, canvas_.NumberNotation())) {
            const int y = tick.pixel;
            if (ownsGrid && tick.hasGridLine && y > plot_.y1 && y < plot_.y2) {
                painter_.setPen(gridPen_);
                painter_.drawLine(plot_.x1, y, plot_.x2, y);
            }
            painter_.setPen(framePen_);
            painter_.drawLine(x, y, left ? x - LengthOf(tick) : x + LengthOf(tick), y);
            canvas_.DrawText({labelEnd, y}, tick.label, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    const PlotCanvas& canvas_;
    QPainter& painter_;
    const PlotPane& pane_;
    Box plot_;
    int spacing_;
    QPen framePen_;
    QPen gridPen_;
};

/// "V(_reset)" names an inverted signal, and is shown as V(reset) with a bar over the name.
void DrawSubscriptText(const PlotCanvas& canvas, QPoint topCenter, std::string_view text) {
    std::string shown;
    std::vector<std::pair<std::size_t, std::size_t>> bars;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '_' && index > 0 && text[index - 1] == '(') {
            // Bars are kept as ranges of the shown text, not of the input. For "V(_reset)" the
            // length is 8 - 2 - 1 = 5 and the bar covers 2 to 7 of "V(reset)". Without a closing
            // parenthesis it runs to the end of the text.
            const std::size_t length = std::min(text.find(')', index), text.size()) - index - 1;
            bars.emplace_back(shown.size(), shown.size() + length);
        } else {
            shown += text[index];
        }
    }
    const TextWidthFunction widthOf = canvas.TextWidths();
    const int left = topCenter.x() - widthOf(shown) / 2;
    const int barY = topCenter.y() + RoundToInt(canvas.Dot());
    canvas.DrawText({left, topCenter.y()}, shown);
    for (const auto& [first, end] : bars) {
        // Measuring the text before each end places the bar under any font. The 1 is taken off
        // because the line includes its last pixel.
        canvas.Painter().drawLine(left + widthOf(shown.substr(0, first)), barY,
                                  left + widthOf(shown.substr(0, end)) - 1, barY);
    }
}

}  // namespace

void DrawPaneAxes(const PlotCanvas& canvas, const PlotPane& pane, int spacing, bool active) {
    AxisPainter(canvas, pane, spacing, active).Draw();
}

void DrawLegend(const PlotCanvas& canvas, const PlotPane& pane) {
    if (pane.layout.compactLegend) return;
    const QPoint drop(0, canvas.Medium() == PlotMedium::Printer ? canvas.TextHeight() / 8 : 0);
    for (std::size_t index = 0; const PlotTrace& trace : pane.traces) {
        // DrawSubscriptText sets no pen of its own, so this one also colours the bars.
        canvas.Painter().setPen(canvas.FinePen(canvas.PaletteColor(trace.color.index)));
        DrawSubscriptText(canvas, LegendAnchor(pane, index++) + drop, trace.text);
    }
}

}  // namespace vorna
