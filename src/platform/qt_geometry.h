/// Between the points, boxes and line styles of the models and those of Qt.
#pragma once

#include <QRect>

#include "schematic/model/records/geometry.h"
#include "schematic/model/records/graphics.h"

namespace vorna {

inline QPoint ToQPoint(Point point) {
    return {point.x, point.y};
}

inline Point ToPoint(QPoint point) {
    return {point.x(), point.y()};
}

/// Its outline runs through both corners.
inline QRectF ToQRectF(const Box& box) {
    return QRectF(QPointF(box.x1, box.y1), QPointF(box.x2, box.y2)).normalized();
}

inline Qt::PenStyle PenStyleOf(LineStyle style) {
    constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
    return kStyles[static_cast<int>(style)];
}

}  // namespace vorna
