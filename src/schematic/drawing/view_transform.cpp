/*
 * Converts between sheet and device coordinates by one scale and an offset, where device = sheet *
 * scale + offset.
 */
#include "schematic/drawing/view_transform.h"

#include "base/numeric.h"

namespace vorna {
namespace {

/// Far outside any device, yet safe to add and subtract.
constexpr double kDeviceLimit = 1e8;

// Clamped before the cast, because converting a double beyond the range of int is undefined.
int ToDeviceUnit(double position) {
    return static_cast<int>(std::clamp(position + 0.5, -kDeviceLimit, kDeviceLimit));
}

}  // namespace

ViewTransform ViewTransform::Fitting(const Box& area, const QRectF& target, double maxScale) {
    // The tightest limit wins: 200 by 100 units in a 400 by 400 target give min(2, 4, maxScale).
    // An area without width or height counts as 1 to avoid dividing by zero.
    const double scale = std::min({target.width() / std::max(area.Width(), 1),
                                   target.height() / std::max(area.Height(), 1), maxScale});
    return {scale, target.center() - CentreOf(area) * scale};
}

QPoint ViewTransform::ToDevice(QPointF sheet) const {
    const QPointF device = sheet * scale + offset;
    return {ToDeviceUnit(device.x()), ToDeviceUnit(device.y())};
}

Point ViewTransform::ToSheet(QPointF device) const {
    const QPointF sheet = ToSheetExactly(device);
    return {RoundToInt(sheet.x()), RoundToInt(sheet.y())};
}

Box ViewTransform::ToSheet(const QRectF& device) const {
    return Box::Spanning(ToSheet(device.topLeft()), ToSheet(device.bottomRight()));
}

// Dividing as double lets 25 on a grid of 16 round to 32 rather than be cut to 16. The grid must
// not be zero.
Point SnapToGrid(Point point, int grid) {
    const double step = grid;
    return Point{RoundToInt(point.x / step), RoundToInt(point.y / step)} * grid;
}

}  // namespace vorna
