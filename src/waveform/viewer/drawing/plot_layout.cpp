/*
 * Works out all rectangles of a plot in one pass over the panes, from the bottom of the area
 * upwards; the first pane is the lowest. Labels are measured first, because their largest sizes
 * give the side margins that all panes share. Next it is settled which panes label their
 * horizontal axis, as this decides how much height is left for the plots. The legends are laid out
 * within that height, and the panes are stacked last. The results are kept in each pane's layout,
 * which `LegendAnchor` and `XTitleRect` read later.
 */
#include "waveform/viewer/drawing/plot_layout.h"

#include "waveform/viewer/drawing/axis_ticks.h"
#include "waveform/viewer/drawing/plot_canvas.h"

namespace vorna {
namespace {

constexpr int kScreenPlotGap = 2;
constexpr int kGapAboveLegend = 3;
constexpr int kLeastPlotHeight = 6;

/// The largest labels of all panes, which share their margins.
struct LabelRoom {
    int horizontalWidth = 0;
    int leftWidth = 0;
    int rightWidth = 0;
    int axisCount = 0;
};

LabelRoom MeasurePanes(std::span<PlotPane> panes, const PlotCanvas& canvas) {
    LabelRoom room;
    for (PlotPane& pane : panes) {
        MeasureAxisLabels(pane, canvas);
        const auto columnWidth = [&pane](AxisSide side) {
            return pane.layout.AxisColumnExtent(side, pane.yAxisCount).width;
        };
        room.horizontalWidth = std::max(room.horizontalWidth, pane.layout.xLabel.width);
        room.leftWidth = std::max(room.leftWidth, columnWidth(AxisSide::Left));
        room.rightWidth = std::max(room.rightWidth, columnWidth(AxisSide::Right));
        room.axisCount = std::max<int>(room.axisCount, pane.yAxisCount);
    }
    return room;
}

/// The outermost labels of the horizontal axis stick out by half their width.
QMargins SideMargins(const LabelRoom& room, int spacing) {
    // Rounded up: a label 41 wide needs 21 on either side.
    const int overhang = (room.horizontalWidth + 1) / 2;
    const int left = room.axisCount > 0 ? room.leftWidth + spacing : 0;
    // The right margin is reserved once some pane has a second vertical axis. A spacing of 7 adds
    // 11 to the labels' width.
    const int right = room.axisCount > 1 ? room.rightWidth + (3 * spacing + 1) / 2 : 0;
    return {std::max(overhang, left), 0, std::max(overhang, right), 0};
}

/// A pane shows its horizontal axis unless the one below serves it too.
void ChooseHorizontalLabels(std::span<PlotPane> panes) {
    for (std::size_t index = 0; index < panes.size(); ++index) {
        PlotPane& pane = panes[index];
        // The neighbour is the pane below. The lowest pane is compared with the one above it, or
        // with itself if it is alone.
        const PlotPane& neighbour = panes[index > 0 ? index - 1 : 1 % panes.size()];
        pane.layout.drawsXTickLabels = index == 0 || XRangeDiffers(pane, neighbour);
        pane.layout.drawsXTitle = (index == 0 && pane.IsParametric()) ||
                                  !EqualsNoCase(pane.parametricText, neighbour.parametricText);
    }
}

void LayoutLegend(PlotPane& pane, int width, int spacing, bool compact) {
    PaneLayout& layout = pane.layout;
    // Counting at least one entry keeps the limits of the clamp in order and reserves a row for a
    // pane without traces.
    const int entries = std::max<int>(pane.traces.size(), 1);
    layout.compactLegend = compact;
    // With a width of 800, a spacing of 8 and labels 84 wide, 8 columns fit, and 10 traces take
    // (10 + 8 - 1) / 8 = 2 rows.
    layout.legendColumns = std::clamp(width / (2 * spacing + layout.legendLabel.width), 1, entries);
    layout.legendRows = (entries + layout.legendColumns - 1) / layout.legendColumns;
    // A compact legend has a fixed height, however many rows it would need.
    layout.legendHeight = compact ? 2 * spacing : layout.legendRows * layout.legendLabel.height;
}

int HeightBelowPlot(const PaneLayout& layout, int spacing) {
    return (layout.drawsXTickLabels ? spacing + layout.xLabel.height : 0) +
           (layout.drawsXTitle ? layout.xLabel.height : 0);
}

/// Lays out the legends, and returns the height that remains for all plots together.
int HeightForPlots(std::span<PlotPane> panes, QSize size, int spacing, bool compact) {
    int height = size.height();
    for (PlotPane& pane : panes) {
        LayoutLegend(pane, size.width(), spacing, compact);
        height -= pane.layout.legendHeight + HeightBelowPlot(pane.layout, spacing);
    }
    return height;
}

void StackPanes(std::span<PlotPane> panes, const QRect& area, const QRect& plots, int plotsHeight,
                int spacing, int plotGap) {
    const int count = std::ssize(panes);
    int floor = area.bottom();
    for (int index = 0; index < count; ++index) {
        PaneLayout& layout = panes[index].layout;
        // The pixels left over by the division go to the lowest panes: 100 among three gives 34,
        // 33 and 33.
        const int height = plotsHeight / count + (index < plotsHeight % count ? 1 : 0);
        const int bottom = floor - HeightBelowPlot(layout, spacing);
        const int top = bottom - height;
        // Leaves a gap between this plot and the legend of the pane beneath it.
        const int lift = index > 0 && !layout.compactLegend ? kGapAboveLegend : 0;
        layout.paneRect = {area.left(), top - layout.legendHeight, area.right(), floor};
        layout.plotRect = {plots.left(), top + plotGap, plots.right(), bottom - lift};
        // Added after the pane's rectangle is set, so that the height now reaches from the top of
        // the pane to the top of the plot. It doesn't add up over repeated layouts, since
        // `LayoutLegend` sets it afresh.
        layout.legendHeight += plotGap;
        floor = layout.paneRect.y1;
    }
}

}  // namespace

PlotGeometry LayOutPlot(PlotModel& plot, const PlotCanvas& canvas, const QRect& area) {
    const std::span<PlotPane> panes = plot.Panes();
    // There must be at least one pane, because heights are divided by this count.
    const int count = std::ssize(panes);
    const int spacing = std::max(canvas.TextHeight() / 2, 1);
    const int plotGap = canvas.Medium() == PlotMedium::Printer ? spacing : kScreenPlotGap;

    const LabelRoom room = MeasurePanes(panes, canvas);
    const QRect plots = area.marginsRemoved(SideMargins(room, spacing));
    // Must precede `HeightForPlots`, which subtracts the labels chosen here.
    ChooseHorizontalLabels(panes);
    int plotsHeight = HeightForPlots(panes, plots.size(), spacing, false);
    // If the average plot would be lower than one label, the legends are laid out again in compact
    // form, which overwrites the first attempt.
    if (plotsHeight / count < 2 * spacing) {
        plotsHeight = HeightForPlots(panes, plots.size(), spacing, true);
    }
    StackPanes(panes, area, plots, plotsHeight, spacing, plotGap);

    const bool highEnough = plotsHeight / count >= plotGap + kLeastPlotHeight;
    return {.spacing = spacing,
            .hasRoomForAxes = highEnough,
            .hasRoomForTraces = highEnough && plots.width() > 0};
}

QPoint LegendAnchor(const PlotPane& pane, std::size_t trace) {
    const PaneLayout& layout = pane.layout;
    // The lower bound of 1 avoids a division by zero while no layout has been made.
    const auto [row, column] = std::div(static_cast<int>(trace), std::max(layout.legendColumns, 1));
    const int cellWidth =
        (layout.plotRect.x2 - layout.plotRect.x1) / std::max(layout.legendColumns, 1);
    // In a plot from 100 to 900 with 4 columns, trace 5 falls in row 1, column 1, and its middle
    // is at 100 + 200 + 100 = 400.
    return {layout.plotRect.x1 + cellWidth * column + cellWidth / 2,
            layout.paneRect.y1 + layout.legendLabel.height * row};
}

QRect XTitleRect(const PlotPane& pane, const TextWidthFunction& widthOf) {
    const PaneLayout& layout = pane.layout;
    // A pane without traces names the quantity only if it also shows the tick labels.
    if (!layout.drawsXTitle || (pane.traces.empty() && !layout.drawsXTickLabels)) return {};
    const QSize size(widthOf(pane.XTitle()), layout.xLabel.height);
    const int middle = (layout.plotRect.x1 + layout.plotRect.x2) / 2;
    return {QPoint(middle - size.width() / 2, layout.paneRect.y2 - size.height()), size};
}

}  // namespace vorna
