/*
 * Decides which part of the sheet a window shows. The state is the area asked for, the centre and
 * the window size; zooming, scrolling and resizing change these and then call ComputeTransforms,
 * which derives the scale, confines the centre and sets the offset. VisibleRect and Scrolling read
 * the result back from the transform.
 */
#include "schematic/drawing/viewport.h"

#include "base/numeric.h"
#include "schematic/model/layout/distances.h"

namespace vorna {
namespace {

constexpr double kWheelNotch = 120;
constexpr double kGrowthPerNotch = 0.05;

// Boxes that lie apart give crossed edges: 0 to 10 and 20 to 30 yield x1 = 20 and x2 = 10.
Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

Box BoxAround(Point centre, Point reach) {
    return Box::Spanning(centre - reach, centre + reach);
}

/// By how much the wheel moves each side of `visible` outward.
int WheelGrowth(const Box& visible, int delta, Qt::KeyboardModifiers modifiers) {
    const int shortSide = std::min(visible.Width(), visible.Height());
    // One notch on a short side of 1000 gives 50 units. With Ctrl the shift leaves 6, or -7 for
    // -50, since it rounds downward.
    int growth = RoundToInt(delta / kWheelNotch * shortSide * kGrowthPerNotch);
    if (modifiers & Qt::ControlModifier) {
        growth = modifiers & Qt::ShiftModifier ? CompareDoubles(delta, 0) : growth >> 3;
    }
    // Limits shrinking so that the short side keeps at least one unit: 101 allows -50 on each
    // side.
    return std::max(growth, -(shortSide - 1) / 2);
}

}  // namespace

void Viewport::Resize(QSize size) {
    // An empty size is ignored, so the last usable scale stays in force.
    if (size.isEmpty()) return;
    size_ = size;
    ComputeTransforms();
}

void Viewport::SetExtent(const Box& extent) {
    extent_ = extent;
    ComputeTransforms();
}

Box Viewport::VisibleRect() const {
    return Intersection(transform_.ToSheet(QRectF({}, size_)), ReachableArea());
}

bool Viewport::CanScroll() const {
    return Overflow(Qt::Horizontal) > 0 || Overflow(Qt::Vertical) > 0;
}

void Viewport::ZoomToFit() {
    freePan_ = false;
    ZoomTo(extent_);
}

void Viewport::ZoomBack() {
    const Box visible = VisibleRect();
    // Three quarters to each side make the new area one and a half times as wide and high: 400
    // units become 600.
    const Point reach = {3 * visible.Width() / 4, 3 * visible.Height() / 4};
    freePan_ = true;
    ZoomTo(Intersection(BoxAround(Midpoint(visible), reach), FreeArea()));
}

void Viewport::ZoomTo(const Box& area) {
    if (area.IsEmpty()) return;
    asked_ = area;
    centre_ = CentreOf(area);
    ComputeTransforms();
}

void Viewport::ZoomInAt(Point point) {
    const Box visible = VisibleRect();
    // A quarter to each side halves the view. Near an edge the intersection is lopsided and its
    // centre is not the point, hence the scroll that follows.
    ZoomTo(Intersection(BoxAround(point, {visible.Width() / 4, visible.Height() / 4}), visible));
    ScrollToSheetPoint(point);
}

void Viewport::ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers) {
    const Box visible = VisibleRect();
    const int growth = WheelGrowth(visible, delta, modifiers);
    if (growth == 0) return;
    freePan_ = true;
    // Unlike ZoomTo this leaves the centre alone, so the wheel zooms about the middle of the
    // window.
    asked_ = Intersection(visible.Grown(growth), FreeArea());
    ComputeTransforms();
}

Viewport::ScrollRange Viewport::Scrolling(Qt::Orientation axis) const {
    const int overflow = Overflow(axis);
    if (overflow <= 0) return {};
    const Box area = ReachableArea();
    // The corner in device units is negative once the area extends past the window's left or top
    // edge, so its negation is the scroll position.
    const QPointF corner = QPointF(area.x1, area.y1) * transform_.scale + transform_.offset;
    return {RoundToInt(axis == Qt::Horizontal ? -corner.x() : -corner.y()),
            overflow + barThickness_};
}

void Viewport::ScrollBy(QPoint pixels) {
    centre_ += QPointF(pixels) / transform_.scale;
    ComputeTransforms();
}

void Viewport::ScrollToSheetPoint(Point point) {
    centre_ = ToQPointF(point);
    ComputeTransforms();
}

// Three times the extent in each direction: 0 to 100 becomes -100 to 200.
Box Viewport::FreeArea() const {
    const int width = extent_.Width();
    const int height = extent_.Height();
    return {extent_.x1 - width, extent_.y1 - height, extent_.x2 + width, extent_.y2 + height};
}

int Viewport::Overflow(Qt::Orientation axis) const {
    const Box area = ReachableArea();
    return axis == Qt::Horizontal ? RoundToInt(area.Width() * transform_.scale) - size_.width()
                                  : RoundToInt(area.Height() * transform_.scale) - size_.height();
}

void Viewport::ComputeTransforms() {
    const QRectF window({}, size_);
    const double scale = ViewTransform::Fitting(asked_, window, kMaxScreenScale).scale;
    // Must be set before confine runs, because Overflow reads the scale from the transform.
    transform_.scale = scale;

    // Along an axis on which everything fits it is centred; along another the window stays on it.
    const auto confine = [&](Qt::Orientation axis, double centre, double low, double high) {
        const int overflow = Overflow(axis);
        if (overflow <= 0) return (low + high) / 2;
        const double reach = overflow / 2.0 / scale;
        // For an area from 0 to 1000 at scale 1, a window of 400 and a bar of 20, the centre may
        // range from 200 to 820. The extra at the far end matches the bar thickness that Scrolling
        // adds to its range.
        return std::clamp(centre, (low + high) / 2 - reach,
                          (low + high) / 2 + reach + barThickness_ / scale);
    };
    const Box area = ReachableArea();
    centre_ = {confine(Qt::Horizontal, centre_.x(), area.x1, area.x2),
               confine(Qt::Vertical, centre_.y(), area.y1, area.y2)};
    transform_.offset = window.center() - centre_ * scale;
}

}  // namespace vorna
