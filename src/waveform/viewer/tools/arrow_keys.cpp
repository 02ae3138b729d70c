/*
 * Turns an arrow key into a step of the active cursor or, when there is none, of the mouse
 * pointer. For a cursor, left and right move it by rows of data, while up and down take it to
 * another visible step of a stepped run.
 */
#include "waveform/viewer/tools/arrow_keys.h"

#include <QKeyEvent>

#include "waveform/viewer/model/cursors/cursor_motion.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {
namespace {

/// By how many of Shift and Ctrl are held.
constexpr int kCursorRows[] = {1, 2, 4};
constexpr int kPointerPixels[] = {1, 10, 100};

void MovePointer(const QWidget& window, QPoint offset) {
    const QPoint from = window.mapFromGlobal(QCursor::pos());
    // A pointer outside the window is left alone, and one inside can't be pushed out: at x = 795
    // in a window 800 wide, a step of 10 ends at 799.
    if (!window.rect().contains(from)) return;
    const QPoint to(std::clamp(from.x() + offset.x(), 0, window.width() - 1),
                    std::clamp(from.y() + offset.y(), 0, window.height() - 1));
    QCursor::setPos(window.mapToGlobal(to));
}

}  // namespace

bool HandleArrowKey(CRawView& view, const QKeyEvent& event) {
    const int key = event.key();
    const QPoint direction((key == Qt::Key_Right) - (key == Qt::Key_Left),
                           (key == Qt::Key_Down) - (key == Qt::Key_Up));
    if (direction.isNull()) return false;
    // Shift or Ctrl alone gives 1 and both give 2, the last index of the tables above.
    const int speed = event.modifiers().testFlag(Qt::ShiftModifier) +
                      event.modifiers().testFlag(Qt::ControlModifier);

    const std::optional<std::size_t> number = ActiveCursor(view.Plot());
    if (!number) {
        MovePointer(view, direction * kPointerPixels[speed]);
        return true;
    }
    PlotPane& pane = *view.Plot().FindEnabledCursor(*number);
    if (direction.x() != 0) {
        StepCursor(pane, pane.cursors[*number], direction.x() * kCursorRows[speed]);
    } else {
        // Screen y grows downwards, so the sign is turned to make Up count as +1. Shift and Ctrl
        // have no effect here.
        JumpCursorVisibleStep(pane, pane.cursors[*number], -direction.y());
    }
    view.Plot().RefreshCursors();
    view.ShowCursors();
    return true;
}

}  // namespace vorna
