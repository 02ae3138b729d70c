/*
 * Moves the viewport for the zoom and pan tools. Zooming gathers a rectangle from press to release
 * and then takes itself off the stack; panning acts on the press and stays.
 */
#include "schematic/editor/view/navigation_tools.h"

#include "schematic/drawing/sheet_painter.h"
#include "schematic/editor/view/drx_view.h"

namespace vorna {

void ZoomAreaTool::OnPress(const PointerEvent& event) {
    anchor_ = corner_ = event.sheet;
}

void ZoomAreaTool::OnRelease(const PointerEvent& event) {
    // The tool may have been set while the button was already down, so a release can come without
    // a press.
    if (!anchor_) return;
    GetView().MoveViewport([&](Viewport& viewport) {
        if (event.sheet == *anchor_) {
            viewport.ZoomInAt(event.sheet);
        } else {
            viewport.ZoomTo(Box::Spanning(*anchor_, event.sheet));
        }
    });
    GetView().Tools().SetNavigationTool(nullptr);
}

void ZoomAreaTool::PaintOverlay(SheetPainter& painter) const {
    if (!anchor_) return;
    painter.UseFeedbackPen();
    painter.DrawRectangle(Box::Spanning(*anchor_, corner_));
}

void PanTool::OnPress(const PointerEvent& event) {
    const QPoint middle(GetView().width() / 2, GetView().height() / 2);
    // In a window of 800 by 600, a click at (500, 300) scrolls by (100, 0).
    GetView().MoveViewport([&](Viewport& viewport) { viewport.ScrollBy(event.pixel - middle); });
}

}  // namespace vorna
