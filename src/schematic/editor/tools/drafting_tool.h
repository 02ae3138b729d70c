/// The base of the tools that change a sheet. It follows the pointer on a grid and scrolls the
/// window at its edge.
#pragma once

#include "schematic/editor/tools/auto_scroll.h"
#include "schematic/model/records/orientation.h"

namespace vorna {

class CDrxDoc;
struct DraftingSettings;
struct Sheet;

class DraftingTool : public Tool {
public:
    using Tool::Tool;

    void OnPress(const PointerEvent& event) override;
    void OnMove(const PointerEvent& event) override;
    void PaintOverlay(SheetPainter& painter) const override;
    std::string_view CursorName() const override { return "place"; }
    bool HasSelection() const override { return true; }
    /// Shift keeps a press from placing or putting down anything.
    bool ProbesUnderShift() const override { return true; }

    /// Whether the menus offer Rotate and Mirror. Their keys work regardless.
    virtual bool OffersTurning() const { return false; }
    virtual void Rotate() {}
    virtual void Mirror() {}

protected:
    /// The point of the sheet that the pointer stands for; by default on the grid of parts.
    virtual Point Snap(const PointerEvent& event) const;
    /// A left press.
    virtual void ActAt(Point point, const PointerEvent& event) = 0;
    /// Draws what follows the pointer, with the outline look selected.
    virtual void PaintAt(Point point, SheetPainter& painter) const = 0;

    CDrxDoc& Doc() const;
    Sheet& GetSheet() const;
    const DraftingSettings& Drafting() const;
    std::string RotateMirrorHint() const;
    AutoScroll& Scroller() { return scroller_; }

private:
    /// Takes note of the pointer as the window is now, which may have scrolled since the event.
    void Follow(PointerEvent event);

    AutoScroll scroller_;
    std::optional<Point> carryPoint_;  ///< Nothing until the pointer has been in the window.
};

}  // namespace vorna
