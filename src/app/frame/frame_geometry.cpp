/*
 * Turns a saved rectangle into an opening place, and the frame's current place back into a
 * rectangle. A maximized frame is stored as kMaximized, whose right lies below its left, so Fits
 * turns it down and InitialPlacement reaches its last return, which recognises it.
 */
#include "app/frame/frame_geometry.h"

#include <QWidget>

namespace vorna {
namespace {

constexpr WindowRectangle kMaximized{.left = 0, .right = -1, .top = 0, .bottom = -1};
constexpr int kPanelHeight = 33;
constexpr int kLeastVisible = 100;

// On a screen 1920 wide, a start of 1820 passes and 1821 fails; an end of 100 passes and 99 fails.
bool Fits(std::int64_t start, std::int64_t end, int screenExtent) {
    return start < end && end - start <= screenExtent && start <= screenExtent - kLeastVisible &&
           end >= kLeastVisible;
}

}  // namespace

FramePlacement InitialPlacement(const WindowRectangle& saved, QSize screen, bool largeFrame) {
    const int width = screen.width();
    const int height = screen.height();
    if (largeFrame) return {QRect(0, 0, width, height - kPanelHeight)};
    if (Fits(saved.left, saved.right, width) && Fits(saved.top, saved.bottom, height)) {
        return {QRect(saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top)};
    }
    return {QRect(width / 4, height / 4, width / 2, height / 2), saved == kMaximized};
}

WindowRectangle RectangleToSave(const QWidget& frame) {
    if (frame.isMinimized()) return {};
    if (frame.isMaximized()) return kMaximized;
    const QRect place = frame.geometry();
    return {.left = place.x(),
            .right = place.x() + place.width(),
            .top = place.y(),
            .bottom = place.y() + place.height()};
}

}  // namespace vorna
