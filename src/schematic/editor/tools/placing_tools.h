/// The tools that carry one new item and put a copy of it down at each click. The item is the
/// tool's own until then, so ending the mode leaves nothing to undo.
#pragma once

#include "schematic/editor/tools/drafting_tool.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

class PlacingTool : public DraftingTool {
public:
    using DraftingTool::DraftingTool;

    std::optional<std::string> Hint() const override { return RotateMirrorHint(); }
};

/// The component is held by the middle of its pins.
class PlaceSymbolTool : public PlacingTool {
public:
    PlaceSymbolTool(CDrxView& view, const SymbolDef& symbol, std::string symbolName);

    bool OffersTurning() const override { return true; }
    void Rotate() override;
    void Mirror() override;

private:
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    void TakeNextName();
    SymbolInstance PlacedAt(Point point) const;

    SymbolInstance instance_;
    Point grabPoint_;  ///< In symbol coordinates.
};

/// A label replaces one that stands on the same point.
class PlaceLabelTool : public PlacingTool {
public:
    PlaceLabelTool(CDrxView& view, std::string name, PortKind portKind);

private:
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    NetFlag PlacedAt(Point point) const;

    std::string name_;
    PortKind portKind_;
};

class PlaceBusTapTool : public PlacingTool {
public:
    explicit PlaceBusTapTool(CDrxView& view);

    void Rotate() override { reach_ = OrientPoint(reach_, Orientation::R270); }
    void Mirror() override { reach_ = reach_ * -1; }

private:
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;

    Point reach_;  ///< From the bus to the tip.
};

/// Places its text once, and then ends.
class PlaceTextTool : public PlacingTool {
public:
    PlaceTextTool(CDrxView& view, SchematicText text);

    std::string_view CursorName() const override { return "text"; }

private:
    Point Snap(const PointerEvent& event) const override;
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    SchematicText PlacedAt(Point point) const;

    SchematicText text_;
};

}  // namespace vorna
