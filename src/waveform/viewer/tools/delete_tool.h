/// The mode in which a click deletes an annotation, a trace by its name, or an empty pane.
#pragma once

#include "waveform/viewer/tools/plot_hit.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

class DeleteTool : public PlotTool {
public:
    using PlotTool::PlotTool;

    std::string_view Pointer() const override { return "delete"; }
    void Press(const PlotPointerEvent& event) override;
    void Move(const PlotPointerEvent& event) override;
    void Release(const PlotPointerEvent& event) override;

private:
    PlotHit pressed_;
};

}  // namespace vorna
