/// The modes in which the pointer tells what lies under it, and a press starts the gesture that
/// suits the place.
#pragma once

#include "waveform/viewer/tools/plot_hit.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

/// The mode that a window is in when it is in no other.
class PointingTool : public PlotTool {
public:
    using PlotTool::PlotTool;

    std::string_view Pointer() const override;
    void Press(const PlotPointerEvent& event) override;
    void Move(const PlotPointerEvent& event) override;

protected:
    /// These three are about whatever is neither a label nor a cursor.
    virtual bool OffersAxes() const { return true; }
    virtual std::string_view BackgroundPointer() const { return "arrow"; }
    virtual void PressBackground(Point point);

private:
    void Locate(Point point);

    PlotHit hit_;
};

/// Announces a zoom box, which may then start on an axis too.
class PlotZoomAreaTool : public PointingTool {
public:
    using PointingTool::PointingTool;

protected:
    bool OffersAxes() const override { return false; }
    std::string_view BackgroundPointer() const override { return "zoom"; }
    void PressBackground(Point point) override;
};

/// Each click becomes the middle of its pane.
class PlotPanTool : public PointingTool {
public:
    using PointingTool::PointingTool;

protected:
    bool OffersAxes() const override { return false; }
    std::string_view BackgroundPointer() const override { return "pan"; }
    void PressBackground(Point point) override;
};

}  // namespace vorna
