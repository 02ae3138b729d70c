/// The mapping between sheet units and the pixels of a window or the dots of a printer.
#pragma once

#include <QPoint>
#include <QRect>

#include "schematic/model/records/geometry.h"

namespace vorna {

/// The most device units that one sheet unit may take.
inline constexpr double kMaxScreenScale = 5;
inline constexpr double kMaxPrinterScale = 50;

struct ViewTransform {
    double scale = 1;
    QPointF offset = {};

    /// The largest picture of `area` that fits into `target`, centred there.
    static ViewTransform Fitting(const Box& area, const QRectF& target, double maxScale);

    QPoint ToDevice(QPointF sheet) const;
    QPoint ToDevice(Point sheet) const { return ToDevice(QPointF(sheet.x, sheet.y)); }
    QPointF ToSheetExactly(QPointF device) const { return (device - offset) / scale; }
    Point ToSheet(QPointF device) const;
    Box ToSheet(const QRectF& device) const;
};

/// The nearest point whose coordinates are multiples of `grid`.
Point SnapToGrid(Point point, int grid);

inline QPointF ToQPointF(Point point) {
    return QPointF(point.x, point.y);
}

inline QPointF CentreOf(const Box& box) {
    return QPointF(box.x1 / 2.0 + box.x2 / 2.0, box.y1 / 2.0 + box.y2 / 2.0);
}

}  // namespace vorna
