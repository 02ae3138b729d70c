/*
 * Turns pointer events into sheet points for the derived tools. A press hands the snapped point to
 * ActAt, while presses and moves both refresh the point at which PaintOverlay lets PaintAt draw.
 */
#include "schematic/editor/tools/drafting_tool.h"

#include "schematic/editor/view/drx_view.h"
#include "shell/app_context.h"

namespace vorna {

void DraftingTool::OnPress(const PointerEvent& event) {
    ActAt(Snap(event), event);
    Follow(event);
}

void DraftingTool::OnMove(const PointerEvent& event) {
    if (HasSelection()) scroller_.AutoScrollAtEdge(GetView(), event);
    Follow(event);
}

void DraftingTool::Follow(PointerEvent event) {
    // The sheet point is worked out again from the pixel, because the scrolling in OnMove may have
    // shifted the sheet under the pointer since the event was made.
    event.sheet = GetView().GetViewport().Transform().ToSheet(event.pixel);
    carryPoint_ = Snap(event);
}

void DraftingTool::PaintOverlay(SheetPainter& painter) const {
    if (!carryPoint_) return;
    painter.SetLook(Look::Outline);
    PaintAt(*carryPoint_, painter);
}

Point DraftingTool::Snap(const PointerEvent& event) const {
    return SnapToGrid(event.sheet, kPartGrid);
}

CDrxDoc& DraftingTool::Doc() const {
    return GetView().Doc();
}

Sheet& DraftingTool::GetSheet() const {
    return GetView().GetSheet();
}

const DraftingSettings& DraftingTool::Drafting() const {
    return GetView().App().Settings().drafting;
}

std::string DraftingTool::RotateMirrorHint() const {
    return FormatRotateMirrorHint(GetView().App().Settings().shortcuts);
}

}  // namespace vorna
