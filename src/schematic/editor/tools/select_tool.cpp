/*
 * Turns a press and a release into a box, marks the items in it, and deletes them or passes them
 * to a CarryTool. The marks link the steps: MarkItemsInRect sets them, and the deleting, copying
 * and carrying that follow work on the marked items.
 */
#include "schematic/editor/tools/select_tool.h"

#include "platform/artwork.h"
#include "platform/dialogs/messages.h"
#include "schematic/editor/editing/wiring.h"
#include "schematic/editor/tools/carry_tool.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/layout/distances.h"
#include "schematic/model/records/sheet_operations.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

/// The marks pass from the originals to their copies.
void CopyMarkedItems(Sheet& sheet, StatusLine& status) {
    const WaitCursor wait;
    status.ShowStatusText("Copying components...");
    // The records are taken before SettleSheet, while the originals still bear their marks, and
    // appended after it, so that only the copies are carried on.
    Sheet originals = CarriedRecords(sheet);
    SettleSheet(sheet);
    AppendCopies(sheet, std::move(originals));
    status.ShowStatusText("");
}

}  // namespace

void SelectTool::OnPress(const PointerEvent& event) {
    pressPoint_ = corner_ = event.sheet;
}

void SelectTool::OnMove(const PointerEvent& event) {
    corner_ = event.sheet;
    // A move without the left button means that the release was not seen here, so the rubber band
    // is dropped.
    if (!event.leftDown) pressPoint_.reset();
}

void SelectTool::OnRelease(const PointerEvent& event) {
    // The press is used up whatever happens next, so the band also disappears when Shift is held
    // or nothing is found. A release without a press does nothing.
    const std::optional<Point> pressPoint = std::exchange(pressPoint_, std::nullopt);
    if (!pressPoint || event.Shift()) return;

    MarkingRequest request = {operation_, Box::Spanning(*pressPoint, event.sheet)};
    if (GetView().App().Settings().drafting.cutAngledWires) {
        request.cutPoint = SnapToGrid(event.sheet, kPartGrid);
    }
    const std::optional<SelectionContent> content = MarkItemsInRect(GetView().Hits(), request);
    if (!content) return;
    // Deleting keeps this tool for the next choice, while PickUp ends it.
    operation_ == EditOperation::Delete ? DeleteMarked() : PickUp(*content, request.area, event);
}

void SelectTool::DeleteMarked() {
    CDrxDoc& document = GetView().Doc();
    document.PushUndo();
    DeleteMarkedItems(document.GetSheet(), &EditMarks::marked);
    document.UpdateNetlist();
}

void SelectTool::PickUp(SelectionContent content, const Box& area, const PointerEvent& release) {
    CDrxView& view = GetView();
    Sheet& sheet = view.GetSheet();
    // Tested before copies or drag wires are added, so a refusal leaves none behind on the sheet.
    if (!CanBuildSelection(sheet)) {
        ResetAllSchematicModes(view.App());
        return ShowMessage("Too many items selected!");
    }
    if (operation_ == EditOperation::Duplicate) CopyMarkedItems(sheet, view.App().Status());
    if (operation_ == EditOperation::Drag) AddDragWires(sheet);

    const Grip grip = {.content = content,
                       .anchor = SnapToGrid(release.sheet, CarryGridStep(content, release.Ctrl())),
                       .centre = SnapToGrid(Midpoint(area), kPartGrid)};
    // The new tool takes the place of this one, so nothing may touch this object's members
    // afterwards.
    view.Tools().SetEditTool(std::make_unique<CarryTool>(view, grip, operation_));
}

std::string_view SelectTool::CursorName() const {
    switch (operation_) {
        case EditOperation::Delete: return "delete";
        case EditOperation::Duplicate: return "duplicate";
        case EditOperation::Move: return "move";
        case EditOperation::Drag: break;
    }
    return "drag";
}

void SelectTool::PaintOverlay(SheetPainter& painter) const {
    if (!pressPoint_) return;
    painter.UseFeedbackPen();
    painter.DrawRectangle(Box::Spanning(*pressPoint_, corner_));
}

}  // namespace vorna
