/// The two tools that move the view. They lie on top of the editing mode, which goes on after them.
#pragma once

#include "schematic/editor/view/tool.h"

namespace vorna {

/// Shows the rectangle that is dragged, or zooms in on a click, and then ends.
class ZoomAreaTool : public Tool {
public:
    using Tool::Tool;

    void OnPress(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override { corner_ = event.sheet; }
    void OnRelease(const PointerEvent& event) override;
    std::string_view CursorName() const override { return "zoom"; }
    std::optional<std::string> Hint() const override { return "Zooming ..."; }
    void PaintOverlay(SheetPainter& painter) const override;

private:
    std::optional<Point> anchor_;
    Point corner_;
};

/// Brings each point that is clicked to the middle of the window.
class PanTool : public Tool {
public:
    using Tool::Tool;

    void OnPress(const PointerEvent& event) override;
    std::string_view CursorName() const override { return "pan"; }
};

}  // namespace vorna
