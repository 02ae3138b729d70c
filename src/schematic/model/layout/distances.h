/// Squared distances from a point to shapes, for hit tests.
#pragma once

#include "schematic/model/records/graphics.h"

namespace vorna {

/// The squared distance of a point that lies outside a shape's grown box.
inline constexpr int kFarAway = 32767;

constexpr Point Midpoint(const Box& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

/// How far `value` lies outside the interval between `a` and `b`.
int RangeGap(int a, int value, int b);

/// True within two units of the box with these opposite corners.
bool IsInGrownBox(Point point, Point corner1, Point corner2);

/// The squared distance to the segment from `a` to `b`, however far the point is.
int SegmentDistanceSq(Point a, Point b, Point point);

int PointToSegmentDistanceSq(const GraphicShape& line, Point point);
int PointToEllipseDistanceSq(const GraphicShape& ellipse, Point point);
int PointToArcDistanceSq(const GraphicArc& arc, Point point);

}  // namespace vorna
