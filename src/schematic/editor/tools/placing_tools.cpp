/*
 * Previews the carried item at the pointer and adds it to the sheet at a click. The symbol, label
 * and text tools build the item for a point in PlacedAt, which ActAt and PaintAt share, so the
 * preview shows what a click would add. Each ActAt pushes an undo state before it changes the
 * sheet; all but the text tool's then update the netlist.
 */
#include "schematic/editor/tools/placing_tools.h"

#include "schematic/drawing/flag_drawing.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/symbol_drawing.h"
#include "schematic/editor/editing/instance_names.h"
#include "schematic/editor/view/drx_view.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/layout/window_placement.h"
#include "schematic/model/records/sheet_operations.h"

namespace vorna {
namespace {

constexpr std::chrono::milliseconds kScrollPauseForNewSymbol(500);

/// The mean of the pin positions, rounded down to the grid.
Point GrabPoint(const SymbolDef& symbol) {
    Point sum;
    int count = 0;
    for (const SymbolPin& pin : symbol.pins) {
        if (!pin.IsWireable()) continue;
        sum += pin.position;
        ++count;
    }
    // A symbol without wireable pins is held at its own origin; this also keeps the division below
    // from dividing by zero.
    if (count == 0) return {};
    // Half the count is added so that the division rounds, and the mask then clears the low bits,
    // which needs a grid that is a power of two. On a grid of 16, two pins with a total of 70 give
    // 71 / 2 = 35 and then 32. Negative means go down as well: -34 becomes -48.
    const auto onGrid = [count](int total) { return ((total + count / 2) / count) & -kPartGrid; };
    return {onGrid(sum.x), onGrid(sum.y)};
}

}  // namespace

PlaceSymbolTool::PlaceSymbolTool(CDrxView& view, const SymbolDef& symbol, std::string symbolName)
    : PlacingTool(view), grabPoint_(GrabPoint(symbol)) {
    instance_.symbolName = std::move(symbolName);
    instance_.symbol = &symbol;
    // Reads the symbol through the instance, so the pointer must be set first.
    InheritSymbolAttributes(instance_);
    TakeNextName();
}

void PlaceSymbolTool::Rotate() {
    RotateInstance(instance_);
}

void PlaceSymbolTool::Mirror() {
    MirrorInstance(instance_);
}

void PlaceSymbolTool::TakeNextName() {
    InstanceNamer(GetSheet()).GiveNextFreeName(instance_);
    Scroller().PauseFor(kScrollPauseForNewSymbol);
}

SymbolInstance PlaceSymbolTool::PlacedAt(Point point) const {
    SymbolInstance placed = instance_;
    // The grab point is turned along with the symbol, so the pointer stays at the middle of the
    // pins after Rotate or Mirror. Unturned, a grab point of (16, 32) and a pointer at (160, 160)
    // put the origin at (144, 128).
    placed.transform.origin = point - OrientPoint(grabPoint_, placed.transform.orientation);
    AutoPlaceAttributeWindows(placed);
    return placed;
}

void PlaceSymbolTool::ActAt(Point point, const PointerEvent& /*event*/) {
    Doc().PushUndo();
    GetSheet().instances.push_back(PlacedAt(point));
    Doc().UpdateNetlist();
    // Must follow the push_back: the namer looks at the sheet, and would otherwise find the name
    // just placed still free.
    TakeNextName();
}

void PlaceSymbolTool::PaintAt(Point point, SheetPainter& painter) const {
    DrawSymbolInstance(painter, PlacedAt(point));
}

PlaceLabelTool::PlaceLabelTool(CDrxView& view, std::string name, PortKind portKind)
    : PlacingTool(view), name_(std::move(name)), portKind_(portKind) {}

NetFlag PlaceLabelTool::PlacedAt(Point point) const {
    return {.position = point, .name = name_, .portKind = portKind_, .unconnected = true};
}

void PlaceLabelTool::ActAt(Point point, const PointerEvent& /*event*/) {
    Doc().PushUndo();
    std::vector<NetFlag>& flags = GetSheet().flags;
    std::erase_if(flags, [point](const NetFlag& flag) { return flag.position == point; });
    flags.push_back(PlacedAt(point));
    Doc().UpdateNetlist();
}

void PlaceLabelTool::PaintAt(Point point, SheetPainter& painter) const {
    DrawFlag(painter, PlacedAt(point));
}

PlaceBusTapTool::PlaceBusTapTool(CDrxView& view) : PlacingTool(view), reach_{kPartGrid, 0} {}

void PlaceBusTapTool::ActAt(Point point, const PointerEvent& /*event*/) {
    Doc().PushUndo();
    GetSheet().busTaps.push_back({point, point + reach_});
    Doc().UpdateNetlist();
}

void PlaceBusTapTool::PaintAt(Point point, SheetPainter& painter) const {
    DrawBusTap(painter, {point, point + reach_});
}

PlaceTextTool::PlaceTextTool(CDrxView& view, SchematicText text)
    : PlacingTool(view), text_(std::move(text)) {}

Point PlaceTextTool::Snap(const PointerEvent& event) const {
    return SnapToGrid(event.sheet, kTextGrid);
}

SchematicText PlaceTextTool::PlacedAt(Point point) const {
    SchematicText placed = text_;
    placed.position = point;
    return placed;
}

void PlaceTextTool::ActAt(Point point, const PointerEvent& /*event*/) {
    Doc().PushUndo();
    GetSheet().texts.push_back(PlacedAt(point));
    // Stays last, since ending the mode gives up this tool.
    GetView().CancelEditMode();
}

void PlaceTextTool::PaintAt(Point point, SheetPainter& painter) const {
    DrawSheetText(painter, PlacedAt(point));
}

}  // namespace vorna
