/*
 * Moves the viewport by one step when a pointer event falls in a margin along the window's edge,
 * and enlarges the scrollable extent in the direction moved. AutoScrollAtEdge decides whether to
 * scroll, ScrollStep how far, and ScrollAndGrow applies both changes. Each scroll starts a short
 * pause, so the speed doesn't depend on how fast events arrive.
 */
#include "schematic/editor/tools/auto_scroll.h"

#include "base/numeric.h"
#include "schematic/editor/view/drx_view.h"
#include "shell/app_context.h"

namespace vorna {
namespace {

// Allows at most 50 steps a second.
constexpr std::chrono::milliseconds kScrollInterval(20);
/// The edge of the window, and a step of the extent's growth, is this fraction of the whole ...
constexpr int kStepsAcross = 30;
/// ... but at least this many sheet units.
constexpr int kSmallestStep = 8;

// The margin is a tenth of the shorter side. In a window of 800 by 600 pixels it is 60, so x must
// lie between 60 and 739.
bool IsWellInside(QPoint pixel, QSize size) {
    const int margin = std::min(size.width(), size.height()) / 10;
    return QRect({}, size).adjusted(margin, margin, -margin, -margin).contains(pixel);
}

// In a window of 800 by 600 at scale 1 the margin is max(600 / 30, 8) = 20 pixels: x = 10 gives
// -20, x = 790 gives 20, and anything between gives 0. At scale 4 the minimum of 8 units makes it
// 32. Near a corner both axes move.
QPoint ScrollStep(QPoint pixel, QSize size, double scale) {
    const int margin = std::max(std::min(size.width(), size.height()) / kStepsAcross,
                                RoundToInt(kSmallestStep * scale));
    const auto along = [margin](int position, int length) {
        return position < margin ? -margin : position > length - margin ? margin : 0;
    };
    return {along(pixel.x(), size.width()), along(pixel.y(), size.height())};
}

/// Makes room on the side toward which the view has scrolled, up to the drawing's own size.
void GrowInterval(int& low, int& high, int drawingLow, int drawingHigh, int scrolled) {
    // A drawing from 0 to 600 grows the extent by 20 at a time until it reaches 600 beyond the
    // drawing. A drawing of no size adds no room.
    const int size = drawingHigh - drawingLow;
    const int growth = std::max(size / kStepsAcross, kSmallestStep);
    if (scrolled > 0 && high - drawingHigh < size) high += growth;
    if (scrolled < 0 && drawingLow - low < size) low -= growth;
}

QPoint ScrollPosition(const Viewport& viewport) {
    return {viewport.Scrolling(Qt::Horizontal).position, viewport.Scrolling(Qt::Vertical).position};
}

void ScrollAndGrow(Viewport& viewport, QPoint step, const Box& drawing) {
    // Growth follows the distance really scrolled, which can differ from the step asked for at the
    // end of the range.
    const QPoint before = ScrollPosition(viewport);
    viewport.ScrollBy(step);
    const QPoint scrolled = ScrollPosition(viewport) - before;
    Box extent = viewport.Extent();
    GrowInterval(extent.x1, extent.x2, drawing.x1, drawing.x2, scrolled.x());
    GrowInterval(extent.y1, extent.y2, drawing.y1, drawing.y2, scrolled.y());
    viewport.SetExtent(extent);
}

}  // namespace

void AutoScroll::AutoScrollAtEdge(CDrxView& view, const PointerEvent& event) {
    // Recorded before any return, so that it also counts during a pause or while scrolling is not
    // wanted.
    hasBeenInside_ |= IsWellInside(event.pixel, view.size());
    // Shift reverses the setting: it stops scrolling that is on and allows scrolling that is off.
    const bool wanted = view.App().Settings().drafting.autoPan != event.Shift();
    if (!hasBeenInside_ || !wanted || std::chrono::steady_clock::now() < pausedUntil_) return;

    const QPoint step = ScrollStep(event.pixel, view.size(), view.GetViewport().Transform().scale);
    if (step.isNull() || !view.GetViewport().CanScroll()) return;
    view.MoveViewport(
        [&](Viewport& viewport) { ScrollAndGrow(viewport, step, view.GetSheet().bounds); });
    PauseFor(kScrollInterval);
}

// Replaces any pause still running, even with one that ends sooner.
void AutoScroll::PauseFor(std::chrono::milliseconds pause) {
    pausedUntil_ = std::chrono::steady_clock::now() + pause;
}

}  // namespace vorna
