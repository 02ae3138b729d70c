/// The gesture that moves a cursor along its trace, by its own lines or by a mirrored one.
#pragma once

#include "waveform/viewer/tools/plot_hit.h"
#include "waveform/viewer/tools/plot_tool.h"

namespace vorna {

class CursorDrag : public PlotTool {
public:
    /// Selects the cursor.
    CursorDrag(CRawView& view, const PlotHit& grabbed);

    static std::string_view PointerOf(std::size_t cursor) {
        return cursor == 0 ? "cursor-1" : "cursor-2";
    }

    std::string_view Pointer() const override { return PointerOf(grabbed_.index); }
    void Move(const PlotPointerEvent& event) override;

private:
    PlotHit grabbed_;
};

}  // namespace vorna
