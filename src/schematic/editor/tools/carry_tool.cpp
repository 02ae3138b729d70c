/*
 * Holds copies of the marked records and draws them displaced under the pointer, while the sheet
 * keeps its originals until a click. Snap turns a pointer event into a point, DisplacementTo turns
 * that point and the grip into a displacement, and both painting and putting down use it, so the
 * outline shows where the records will land. PasteInto ends the carrying here and starts a new
 * CarryTool in another window.
 */
#include "schematic/editor/tools/carry_tool.h"

#include "schematic/drawing/flag_drawing.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/editor/tools/select_tool.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/records/sheet_operations.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

// An instance that stays drawn normally is not itself carried, so only its marked attribute texts
// belong to the outline.
void DrawCarriedInstance(SheetPainter& painter, const SymbolInstance& instance) {
    if (!instance.marks.drawnNormally) return DrawSymbolInstance(painter, instance);
    for (const Attribute& attribute : instance.attributes) {
        if (attribute.window.marks.marked) DrawAttributeText(painter, instance, attribute);
    }
}

void DrawCarriedOutline(SheetPainter& painter, const Sheet& carried) {
    DrawShapes(painter, carried);
    for (const SymbolInstance& instance : carried.instances) DrawCarriedInstance(painter, instance);
    for (const NetFlag& flag : carried.flags) DrawFlag(painter, flag);
    for (const SchematicText& text : carried.texts) DrawSheetText(painter, text);
    for (const Wire& wire : carried.wires) DrawWire(painter, wire);
    for (const BusTap& tap : carried.busTaps) DrawBusTap(painter, tap);
    for (const ConnectionPoint& dot : carried.junctions) painter.DrawJunction(dot.position);
}

}  // namespace

// The stretch directions are found from the carried copies, so carried_ must stay declared before
// stretch_.
CarryTool::CarryTool(CDrxView& view, const Grip& grip, std::optional<EditOperation> operation)
    : DraftingTool(view),
      grip_(grip),
      operation_(operation),
      carried_(CarriedRecords(view.GetSheet())),
      stretch_(FindStretchDirections(carried_)) {
    view.Redraw();
}

// An attribute text carried by itself can't be turned.
bool CarryTool::OffersTurning() const {
    return grip_.content != SelectionContent::AttributeWindow;
}

// Ctrl has two effects: it is passed on to the choice of grid step, and it reverses the orthogonal
// drag setting. The constraint applies only while the selection is unturned.
Point CarryTool::Snap(const PointerEvent& event) const {
    const Point point = SnapToGrid(event.sheet, CarryGridStep(grip_.content, event.Ctrl()));
    const bool orthoDrag =
        grip_.turn == Orientation::R0 && Drafting().orthogonalDrag != event.Ctrl();
    return orthoDrag ? stretch_.Constrain(grip_.anchor, point) : point;
}

Displacement CarryTool::DisplacementTo(Point point) const {
    return {.centre = grip_.centre, .turn = grip_.turn, .shift = point - grip_.anchor};
}

void CarryTool::ActAt(Point point, const PointerEvent& /*event*/) {
    const Displacement displacement = DisplacementTo(point);
    // A paste or a duplicate is put down even where it was picked up, since it adds records. A
    // move or drag with no displacement changes nothing and gets no undo step.
    const bool areCopies = !operation_ || operation_ == EditOperation::Duplicate;
    if (areCopies || !displacement.IsIdentity()) {
        Doc().PushUndo();
        PutDownCarried(GetSheet(), displacement);
    }
    SettleSheet(GetSheet());
    Doc().UpdateNetlist();

    // The view is fetched first because SetEditTool replaces this tool, whose members must not be
    // used afterwards.
    CDrxView& view = GetView();
    view.Tools().SetEditTool(operation_ ? std::make_unique<SelectTool>(view, *operation_)
                                        : nullptr);
}

void CarryTool::PaintAt(Point point, SheetPainter& painter) const {
    // Each painting displaces a fresh copy from the place of picking up, so displacements don't
    // add up from one pointer move to the next.
    Sheet outline = carried_;
    DisplaceCarried(outline, DisplacementTo(point));
    DrawCarriedOutline(painter, outline);
}

void CarryTool::PasteInto(CDrxView& target) {
    Sheet copies = carried_;
    // Bus taps go before the test for marks, so a selection of nothing else returns with both
    // sheets unchanged.
    copies.busTaps.clear();
    if (!AnyMarked(copies)) return;
    Grip grip = grip_;
    if (grip.content == SelectionContent::AttributeWindow) {
        // The other window receives whole parts, so the anchor taken from a text is brought onto
        // the grid of parts.
        grip.content = SelectionContent::Parts;
        grip.anchor = SnapToGrid(grip.anchor, kPartGrid);
    }
    if (operation_ == EditOperation::Move) {
        Doc().PushUndo();
        // Unmarked so that the deletion below leaves the taps here, as they are not among the
        // copies.
        for (BusTap& tap : GetSheet().busTaps) tap.marks = {};
        DeleteMarkedItems(GetSheet(), &EditMarks::marked);
    }
    ResetAllSchematicModes(target.App());  // This is the end of this tool.
    // The copies must be in the target sheet before the new tool is made, because its constructor
    // collects the marked records from there. From here on only locals and the target are used, as
    // this tool has ended.
    AppendCopies(target.GetSheet(), std::move(copies));
    target.Tools().SetEditTool(std::make_unique<CarryTool>(target, grip, std::nullopt));
}

}  // namespace vorna
