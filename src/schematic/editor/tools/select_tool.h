/// The delete, duplicate, move and drag modes while nothing is carried: a click or a rubber band
/// chooses the items.
#pragma once

#include "schematic/editor/editing/marking.h"
#include "schematic/editor/view/tool.h"

namespace vorna {

/// Deletes what is chosen at once; otherwise hands it to a CarryTool.
class SelectTool : public Tool {
public:
    SelectTool(CDrxView& view, EditOperation operation) : Tool(view), operation_(operation) {}

    void OnPress(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    std::string_view CursorName() const override;
    void PaintOverlay(SheetPainter& painter) const override;

private:
    void DeleteMarked();
    void PickUp(SelectionContent content, const Box& area, const PointerEvent& release);

    EditOperation operation_;
    std::optional<Point> pressPoint_;
    Point corner_;
};

}  // namespace vorna
