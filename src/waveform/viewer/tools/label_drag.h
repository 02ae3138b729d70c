/// The gesture that starts on the name of a trace. A click attaches a cursor; a drop on another
/// pane moves the trace there, or with Ctrl copies it.
#pragma once

#include "waveform/viewer/tools/plot_hit.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

class LabelDrag : public PlotTool {
public:
    /// Brings the trace in front of the others.
    LabelDrag(CRawView& view, const PlotHit& label);

    std::string_view Pointer() const override { return pointer_; }
    void Move(const PlotPointerEvent& event) override;
    void Release(const PlotPointerEvent& event) override;

private:
    PlotHit label_;
    std::string_view pointer_ = "hand";
};

}  // namespace vorna
