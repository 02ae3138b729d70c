/*
 * Turns a window's mouse and key events into calls on its tools. A navigation tool lies over the
 * editing tool, which lies over the idle one, and the topmost gets the pointer. From press to
 * release, drag_ records whether the left button belongs to a tool, may still grab the sheet or is
 * already scrolling it. Once an event is handled, the cursor, overlay and hint are brought up to
 * date.
 */
#include "schematic/editor/view/tool_stack.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/artwork.h"
#include "schematic/editor/view/drx_view.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

/// Of Ctrl and Shift, each makes an arrow key's step this many times longer.
constexpr int kStepFactor = 10;
/// How long a hint shown during a run keeps the run's progress off the status line.
constexpr std::chrono::milliseconds kHintHold(1000);

std::optional<QPoint> ArrowDirection(int key) {
    switch (key) {
        case Qt::Key_Left: return QPoint(-1, 0);
        case Qt::Key_Right: return QPoint(1, 0);
        case Qt::Key_Up: return QPoint(0, -1);
        case Qt::Key_Down: return QPoint(0, 1);
        default: return std::nullopt;
    }
}

Qt::KeyboardModifier ModifierOfKey(int key) {
    switch (key) {
        case Qt::Key_Alt: return Qt::AltModifier;
        case Qt::Key_Control: return Qt::ControlModifier;
        case Qt::Key_Shift: return Qt::ShiftModifier;
        default: return Qt::NoModifier;
    }
}

}  // namespace

ToolStack::ToolStack(CDrxView& view) : view_(view) {
    hintHold_.setSingleShot(true);
    hintHold_.callOnTimeout([this] { view_.App().Status().SetHintHold(false); });
}

std::shared_ptr<Tool> ToolStack::TopTool() const {
    // Callers keep the returned shared pointer while a handler runs, so a tool that replaces
    // itself is not destroyed in the middle of it.
    return navigation_ ? navigation_ : edit_ ? edit_ : idle_;
}

void ToolStack::Install(std::shared_ptr<Tool>& slot, std::unique_ptr<Tool> tool) {
    const bool starts = tool != nullptr;
    slot = std::move(tool);
    // The slot is already filled, so the new tool learns at once where the pointer is. The tool it
    // replaces gets no Cancel here; that is the work of CancelAll.
    if (starts) RepeatPointerMove();
    ShowFeedback();
}

bool ToolStack::CancelAll() {
    const std::shared_ptr<Tool> edit = std::exchange(edit_, nullptr);
    // Both slots are emptied before the first Cancel runs, so a tool that looks at the stack
    // meanwhile finds no mode. The idle tool is cancelled too but stays in place.
    for (const auto& tool : {std::exchange(navigation_, nullptr), edit, idle_}) {
        if (tool) tool->Cancel();
    }
    ShowFeedback();
    return edit != nullptr;
}

PointerEvent ToolStack::EventAt(QPoint pixel) const {
    return {.pixel = pixel,
            .sheet = view_.GetViewport().Transform().ToSheet(pixel),
            .modifiers = modifiers_,
            .leftDown = drag_ != Drag::None};
}

std::optional<PointerEvent> ToolStack::Pointer() const {
    return pointer_ ? std::optional(EventAt(*pointer_)) : std::nullopt;
}

void ToolStack::RepeatPointerMove() {
    // The same pixel gives a step of zero, so a repeated move cannot turn a held button into a
    // grab.
    if (pointer_) Move(*pointer_);
    ShowFeedback();
}

void ToolStack::PaintOverlay(SheetPainter& painter) const {
    // The editing tool's overlay stays visible while a navigation tool is in use.
    if (const Tool* tool = edit_ ? edit_.get() : idle_.get()) tool->PaintOverlay(painter);
    if (navigation_) navigation_->PaintOverlay(painter);
}

bool ToolStack::HandleEvent(QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: HandleMouse(static_cast<QMouseEvent&>(event)); break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!HandleKey(static_cast<QKeyEvent&>(event))) return false;
            break;
        // With no pointer, Enter and the arrow keys have nothing to act on, and hints are no
        // longer written.
        case QEvent::Leave: pointer_.reset(); break;
        default: return false;
    }
    ShowFeedback();
    return true;
}

void ToolStack::HandleMouse(const QMouseEvent& event) {
    const QPoint pixel = event.position().toPoint();
    const bool released = event.type() == QEvent::MouseButtonRelease;
    modifiers_ = event.modifiers();
    if (event.type() == QEvent::MouseMove) {
        // A dialog or another window may have taken the release.
        if (!event.buttons().testFlag(Qt::LeftButton)) drag_ = Drag::None;
        return Move(pixel);
    }
    pointer_ = pixel;
    // Done before the press is passed on, since Move ignores an inactive window.
    if (!released && !view_.IsActive()) view_.Activate();
    if (event.button() == Qt::LeftButton) {
        released ? Release(pixel) : Press(pixel, event.type() == QEvent::MouseButtonDblClick);
    } else if (event.button() == Qt::RightButton) {
        released ? RightRelease(pixel) : RightPress(pixel);
    }
}

bool ToolStack::HandleKey(const QKeyEvent& event) {
    const bool pressed = event.type() == QEvent::KeyPress;
    modifiers_ = event.modifiers();
    if (const Qt::KeyboardModifier modifier = ModifierOfKey(event.key())) {
        // The key's own flag follows its press or release, whatever the event's modifiers say of
        // it. The repeated move then lets a tool show the effect without mouse motion, as when
        // Ctrl frees a wire's direction.
        modifiers_.setFlag(modifier, pressed);
        RepeatPointerMove();
        return pointer_.has_value();
    }
    if (!pressed) return false;
    // The tool comes before Escape, the arrows and Enter, so it can take those keys for itself.
    if (const auto tool = TopTool(); tool && tool->OnKey(event)) return true;

    if (event.key() == Qt::Key_Escape) {
        view_.OnEscape();
    } else if (const std::optional<QPoint> direction = ArrowDirection(event.key())) {
        StepPointer(*direction);
    } else if (pointer_ && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        // A copy, because handlers may change pointer_ during the click. The last move shows at
        // the pointer what the click has begun.
        const QPoint pixel = *pointer_;
        Move(pixel);
        Press(pixel, false);
        Release(pixel);
        Move(pixel);
    } else {
        return false;
    }
    return true;
}

void ToolStack::Press(QPoint pixel, bool isDoubleClick) {
    drag_ = Drag::MayGrab;
    PointerEvent event = EventAt(pixel);
    event.isDoubleClick = isDoubleClick && !event.Alt();
    std::shared_ptr<Tool> tool = TopTool();
    // Under Shift the press goes past the editing tool to the idle one, or to none. With none,
    // drag_ stays at MayGrab and dragging scrolls the sheet.
    if (tool && tool == edit_ && event.Shift()) tool = tool->ProbesUnderShift() ? idle_ : nullptr;
    pressed_ = tool;
    if (!tool) return;
    drag_ = Drag::ForTool;
    tool->OnPress(event);
    // OnPress may have changed the drag, for instance if a release came while it ran; the second
    // test keeps that from being undone.
    if (!tool->HoldsDrag() && drag_ == Drag::ForTool) drag_ = Drag::MayGrab;
}

void ToolStack::Move(QPoint pixel) {
    // The old position minus the new: moving from x = 100 to x = 90 scrolls by 10, so the sheet
    // follows the pointer. Without an old position the step is zero.
    const QPoint step = std::exchange(pointer_, pixel).value_or(pixel) - pixel;
    if (!view_.IsActive()) return;
    if (drag_ == Drag::MayGrab && !step.isNull() && view_.GetViewport().CanScroll()) {
        drag_ = Drag::Grabbing;
    }
    if (drag_ == Drag::Grabbing) {
        view_.MoveViewport([step](Viewport& viewport) { viewport.ScrollBy(step); });
    } else if (const std::shared_ptr<Tool> tool = TopTool()) {
        tool->OnMove(EventAt(pixel));
    }
}

void ToolStack::Release(QPoint pixel) {
    // Cleared before the handlers run, so their event already reports the button as up.
    const Drag drag = std::exchange(drag_, Drag::None);
    const std::shared_ptr<Tool> pressed = std::exchange(pressed_, nullptr);
    const std::shared_ptr<Tool> tool = TopTool();
    // A press that went to the idle tool is also released there, though an editing tool is on top.
    // Otherwise the top tool gets the release if it held the drag; the idle tool also gets it for
    // a click that could have become a grab but did not.
    if (pressed && pressed == idle_ && pressed != tool && drag != Drag::Grabbing) {
        pressed->OnRelease(EventAt(pixel));
    } else if (tool && (drag == Drag::ForTool || (drag == Drag::MayGrab && tool == idle_))) {
        tool->OnRelease(EventAt(pixel));
    }
}

void ToolStack::RightPress(QPoint pixel) {
    const std::shared_ptr<Tool> tool = TopTool();
    // The release acts only on a press that no tool used, so dropping an unfinished wire does not
    // end the mode as well.
    rightClickPending_ = !tool || !tool->OnRightPress(EventAt(pixel));
}

void ToolStack::RightRelease(QPoint pixel) {
    if (!std::exchange(rightClickPending_, false)) return;
    if (navigation_ || edit_) {
        ResetAllSchematicModes(view_.App());
    } else {
        view_.OnRightClick(EventAt(pixel));
    }
}

/// Not every desktop lets a program move the pointer, so the view moves its own as well.
void ToolStack::StepPointer(QPoint direction) {
    if (!pointer_) return;
    // Ctrl and Shift together multiply, giving steps of 100 pixels.
    if (modifiers_ & Qt::ControlModifier) direction *= kStepFactor;
    if (modifiers_ & Qt::ShiftModifier) direction *= kStepFactor;
    const QPoint wanted = *pointer_ + direction;
    // A width of 800 allows x from 0 to 799. The inner max keeps the upper bound from falling
    // below the lower one in an empty window, which std::clamp does not permit.
    const QPoint pixel(std::clamp(wanted.x(), 0, std::max(view_.width() - 1, 0)),
                       std::clamp(wanted.y(), 0, std::max(view_.height() - 1, 0)));
    Move(pixel);
    QCursor::setPos(view_.mapToGlobal(pixel));
}

void ToolStack::ShowFeedback() {
    const std::shared_ptr<Tool> tool = TopTool();
    const std::string_view cursor = tool ? tool->CursorName() : "cross";
    view_.setCursor(Cursor(drag_ == Drag::Grabbing ? "hand" : cursor));
    view_.update();
    // The status line belongs to the application, so only the active window with the pointer
    // inside writes to it.
    if (!pointer_ || !view_.IsActive()) return;

    const std::optional<std::string> hint = tool ? tool->Hint() : "";
    if (!hint) return;
    StatusLine& status = view_.App().Status();
    if (!view_.Run().running) {
        status.SetHintHold(false);
        if (*hint != status.GetStatusText()) status.ShowStatusText(*hint);
    } else if (hint->empty()) {
        status.SetHintHold(false);
    } else {
        status.SetHintHold(false);
        status.ShowStatusText(*hint);
        status.SetHintHold(true);
        // Starting the timer again restarts its second, so the hold ends one second after the
        // latest hint.
        hintHold_.start(kHintHold);
    }
}

}  // namespace vorna
