/// Carries the marked records of a sheet with the pointer until a click puts them down. The sheet
/// itself changes only then.
#pragma once

#include "schematic/editor/editing/carrying.h"
#include "schematic/editor/editing/marking.h"
#include "schematic/editor/editing/wiring.h"
#include "schematic/editor/tools/drafting_tool.h"

namespace vorna {

/// How a selection is held.
struct Grip {
    SelectionContent content;
    Point anchor;  ///< The point of the selection that stays under the pointer.
    Point centre;  ///< The point about which it turns.
    Orientation turn = Orientation::R0;
};

class CarryTool : public DraftingTool {
public:
    /// `operation` picked the records up, and its mode goes on afterwards. A paste has none.
    CarryTool(CDrxView& view, const Grip& grip, std::optional<EditOperation> operation);

    std::optional<std::string> Hint() const override { return RotateMirrorHint(); }
    bool OffersTurning() const override;
    void Rotate() override { grip_.turn = Compose(grip_.turn, Orientation::R90); }
    void Mirror() override { grip_.turn = Compose(grip_.turn, Orientation::M0); }

    bool CanBePasted() const { return operation_.has_value(); }
    /// Lets another window carry copies of the records, bus taps excepted. Those that were being
    /// moved leave this sheet.
    void PasteInto(CDrxView& target);

private:
    Point Snap(const PointerEvent& event) const override;
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    Displacement DisplacementTo(Point point) const;

    Grip grip_;
    std::optional<EditOperation> operation_;
    Sheet carried_;  ///< Copies for the outline, where they were picked up.
    StretchDirections stretch_;
};

}  // namespace vorna
