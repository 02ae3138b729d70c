/*
 * Zooms and pans by rewriting axis limits, after an undo snapshot. New limits are worked out from
 * the pane's current axis maps, so pixels must be converted before the limits they depend on
 * change. The horizontal limits are then passed on to the other panes, and the zooms by box and
 * back also round the axes of all panes.
 */
#include "waveform/viewer/model/commands/zoom_commands.h"

#include "waveform/viewer/model/scales/autorange.h"
#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/model/scales/pane_axes.h"

namespace vorna {
namespace {

std::span<PlotAxis> UsedAxes(PlotPane& pane) {
    return std::span(pane.yAxes).first(pane.yAxisCount);
}

void RoundAllAxes(PlotModel& plot) {
    for (PlotPane& pane : plot.Panes()) {
        NiceXAxis(pane, true);
        NiceYAxes(pane);
        SaveQuantityAxes(pane);
    }
}

void Widen(PlotAxis& axis) {
    if (axis.IsLinear()) {
        const double half = (axis.high - axis.low) / 2;
        axis.low -= half;
        axis.high += half;
    } else {
        axis.low *= axis.logLinearTicks ? 0.75 : 0.1;
        axis.high *= axis.logLinearTicks ? 1.5 : 10;
    }
}

void CentreOn(PlotAxis& axis, double value) {
    const double half = (axis.high - axis.low) / 2;
    axis.low = value - half;
    axis.high = value + half;
}

/// Slides the horizontal limits back into the data, so that they keep their distance if they can.
void SlideIntoData(PlotPane& pane) {
    if (pane.IsNyquist()) return;
    const XRange data = DataXRange(pane);
    PlotAxis& axis = pane.xAxis;
    // At most one term counts if the limits fit into the data: with data from 0 to 10, limits of 8
    // to 12 shift by -2 to 6 and 10. Limits wider than the data are cut afterwards.
    const double shift = (data.Clamp(axis.low) - axis.low) + (data.Clamp(axis.high) - axis.high);
    axis.low += shift;
    axis.high += shift;
    ClampXToData(pane);
}

}  // namespace

bool ZoomToBox(PlotModel& plot, PlotPane& pane, Point from, Point to, bool horizontalOnly) {
    const Box box = Box::Spanning(from, to);
    const XRange data = DataXRange(pane);
    const XRange limits{data.Clamp(pane.XMap().ToValue(box.x1)),
                        data.Clamp(pane.XMap().ToValue(box.x2))};
    // Refuses a box without width or height, and one wholly beside the data, whose sides clamp to
    // the same value. No snapshot has been taken yet.
    if (limits.low == limits.high || box.Height() == 0) return false;

    plot.PushPlotUndo();
    pane.xAxis.low = limits.low;
    pane.xAxis.high = limits.high;
    for (std::size_t axis = 0; axis < pane.yAxisCount && !horizontalOnly; ++axis) {
        // One map serves both limits, as one taken after `low` has changed would differ. Pixels
        // count downwards, so the bottom of the box gives the low limit.
        const AxisMap map = pane.YMap(axis);
        pane.yAxes[axis].low = map.ToValue(box.y2);
        pane.yAxes[axis].high = map.ToValue(box.y1);
    }
    if (plot.IsLive()) plot.HoldZoom();
    plot.ShareHorizontalAxis(pane);
    RoundAllAxes(plot);
    return true;
}

void ZoomBack(PlotModel& plot, PlotPane& pane) {
    plot.PushPlotUndo();
    Widen(pane.xAxis);
    for (PlotAxis& axis : UsedAxes(pane)) Widen(axis);
    RoundAllAxes(plot);
    plot.ShareHorizontalAxis(pane);
}

void PanTo(PlotModel& plot, PlotPane& pane, Point centre) {
    plot.PushPlotUndo();
    // Logarithmic axes stay where they are, here and below. Only the horizontal axis is held
    // within the data.
    if (pane.xAxis.IsLinear()) {
        CentreOn(pane.xAxis, pane.XMap().ToValue(centre.x));
        SlideIntoData(pane);
    }
    for (std::size_t index = 0; index < pane.yAxisCount; ++index) {
        PlotAxis& axis = pane.yAxes[index];
        if (axis.IsLinear()) CentreOn(axis, pane.YMap(index).ToValue(centre.y));
    }
    plot.ShareHorizontalAxis(pane);
    SaveQuantityAxes(pane);
}

void ZoomPaneToFit(PlotModel& plot, PlotPane& pane) {
    plot.PushPlotUndo();
    AutorangePane(pane, XRanging::Fit);
    plot.SyncHorizontalAxes(pane);
}

}  // namespace vorna
