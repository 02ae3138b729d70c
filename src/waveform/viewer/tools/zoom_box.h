/// The gesture that starts on a plot or an axis. Dragged, it zooms to a box; as a click it makes
/// the pane the active one, and on an axis asks for its limits.
#pragma once

#include "waveform/viewer/tools/plot_hit.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

/// The dotted outline of a box that the mouse is drawing.
void DrawRubberBand(const PlotCanvas& canvas, Point from, Point to);

class ZoomBox : public PlotTool {
public:
    ZoomBox(CRawView& view, Point start) : PlotTool(view), start_(start), end_(start) {}

    std::string_view Pointer() const override { return "zoom"; }
    void Move(const PlotPointerEvent& event) override;
    void Release(const PlotPointerEvent& event) override;
    void Paint(const PlotCanvas& canvas) const override;

private:
    /// The shorter side of the box.
    int Thickness() const;
    std::optional<std::size_t> TargetPane() const;
    void Zoom();
    void ActivatePane();

    Point start_;
    Point end_;
};

}  // namespace vorna
