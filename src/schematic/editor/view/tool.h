/// What the mouse does in a schematic window is decided by a tool, one small class for each mode.
#pragma once

#include <QPoint>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/records/geometry.h"

class QKeyEvent;

namespace vorna {

class CDrxView;
class SheetPainter;

struct PointerEvent {
    QPoint pixel;  ///< In the view.
    Point sheet;   ///< Not snapped.
    Qt::KeyboardModifiers modifiers;
    bool leftDown = false;
    bool isDoubleClick = false;  ///< The second press of one; never with Alt held.

    bool Shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool Ctrl() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool Alt() const { return modifiers.testFlag(Qt::AltModifier); }
};

/// After each event the view asks for the cursor and the hint again and repaints the overlay. A
/// tool may end or replace itself in a handler: it lives until the handler returns.
class Tool {
public:
    explicit Tool(CDrxView& view) : view_(view) {}
    virtual ~Tool() = default;

    /// The left button. Enter clicks and the arrow keys move, too. An editing tool sees no press
    /// with Shift held, nor its release, and no tool sees the moves and the release of a drag that
    /// grabs the sheet.
    virtual void OnPress(const PointerEvent& /*event*/) {}
    virtual void OnMove(const PointerEvent& /*event*/) {}
    virtual void OnRelease(const PointerEvent& /*event*/) {}
    /// Asked after OnPress. False lets a drag grab the sheet and scroll it.
    virtual bool HoldsDrag() const { return true; }
    /// Whether a press with Shift held probes the sheet, as outside any mode, instead of being
    /// ignored.
    virtual bool ProbesUnderShift() const { return false; }

    /// True when that was all; otherwise the release ends the mode or, without one, edits an item.
    virtual bool OnRightPress(const PointerEvent& /*event*/) { return false; }
    /// For keys that are no command's. True when the key was used.
    virtual bool OnKey(const QKeyEvent& /*event*/) { return false; }

    /// A name for Cursor().
    virtual std::string_view CursorName() const { return "cross"; }
    /// For the status line; during a run of this view it holds off the run's progress for a
    /// second. Nothing leaves the line as it is, for a tool that writes there itself.
    virtual std::optional<std::string> Hint() const { return ""; }
    /// Draws over the picture of the sheet.
    virtual void PaintOverlay(SheetPainter& /*painter*/) const {}

    /// While it has one, Find is disabled.
    virtual bool HasSelection() const { return false; }
    /// The mode ends. Afterwards the view drops the records in transit and clears all marks.
    virtual void Cancel() {}

protected:
    CDrxView& GetView() const { return view_; }

private:
    CDrxView& view_;
};

}  // namespace vorna
