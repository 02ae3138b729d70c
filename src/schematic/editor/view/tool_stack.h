/// The tools of one schematic view, and the way of mouse and key events to them. The topmost tool
/// gets the events: a navigation tool, else the editing tool, else the idle tool.
#pragma once

#include <QTimer>
#include <memory>
#include <optional>

#include "schematic/editor/view/tool.h"

class QEvent;
class QMouseEvent;

namespace vorna {

class ToolStack {
public:
    explicit ToolStack(CDrxView& view);

    /// Null removes a tool. The one that is replaced is not cancelled.
    void SetIdleTool(std::unique_ptr<Tool> tool) { Install(idle_, std::move(tool)); }
    void SetEditTool(std::unique_ptr<Tool> tool) { Install(edit_, std::move(tool)); }
    void SetNavigationTool(std::unique_ptr<Tool> tool) { Install(navigation_, std::move(tool)); }

    /// Null when there is none, or when it is of another class.
    template <class Kind = Tool>
    Kind* EditTool() const {
        return dynamic_cast<Kind*>(edit_.get());
    }
    template <class Kind = Tool>
    Kind* IdleTool() const {
        return dynamic_cast<Kind*>(idle_.get());
    }
    template <class Kind = Tool>
    Kind* NavigationTool() const {
        return dynamic_cast<Kind*>(navigation_.get());
    }

    /// Cancels all three; only the idle tool stays. True when there was an editing tool.
    bool CancelAll();

    /// Where the pointer is now; nothing while it is outside the view.
    std::optional<PointerEvent> Pointer() const;
    /// Lets the tool see the pointer again after the sheet, the view or the tool has changed.
    void RepeatPointerMove();

    void PaintOverlay(SheetPainter& painter) const;

    /// Takes the view's mouse and key events; false for one that was not used.
    bool HandleEvent(QEvent& event);

private:
    /// What the left button does while it is down.
    enum class Drag { None, ForTool, MayGrab, Grabbing };

    std::shared_ptr<Tool> TopTool() const;
    void Install(std::shared_ptr<Tool>& slot, std::unique_ptr<Tool> tool);
    PointerEvent EventAt(QPoint pixel) const;

    void HandleMouse(const QMouseEvent& event);
    bool HandleKey(const QKeyEvent& event);
    void Press(QPoint pixel, bool isDoubleClick);
    void Move(QPoint pixel);
    void Release(QPoint pixel);
    void RightPress(QPoint pixel);
    void RightRelease(QPoint pixel);
    void StepPointer(QPoint direction);
    void ShowFeedback();

    CDrxView& view_;
    std::shared_ptr<Tool> idle_;
    std::shared_ptr<Tool> edit_;
    std::shared_ptr<Tool> navigation_;
    std::shared_ptr<Tool> pressed_;  ///< The tool that got the press, and gets the release.
    std::optional<QPoint> pointer_;
    Qt::KeyboardModifiers modifiers_;
    Drag drag_ = Drag::None;
    bool rightClickPending_ = false;
    /// While it runs, a hint shown during a simulation keeps the run's progress off the line.
    QTimer hintHold_;
};

}  // namespace vorna
