/*
 * Measures how far a point lies from lines, ellipses and arcs, as squared integers, so no square
 * root is taken. The three shape functions first test the shape's grown box and answer `kFarAway`
 * outside it, which spares the costlier measuring. Lines go on to `SegmentDistanceSq`, which
 * projects the point onto the segment; ellipses and arcs build an `Ellipse` and take the nearest
 * of many points on its outline.
 */
#include "schematic/model/layout/distances.h"

#include <numbers>

#include "base/numeric.h"

namespace vorna {
namespace {

constexpr int kHitMargin = 2;
constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kSamplesPerUnit = 10;
// Bounds the loop in `NearestSampleSq`: from a radius of about 15,900 units on, the samples lie
// further apart instead of growing in number.
constexpr double kMaxSamples = 1e6;

int RoundedDistanceSq(double dx, double dy) {
    return RoundToInt(dx * dx + dy * dy);
}

int DistanceSq(Point a, Point b) {
    return RoundedDistanceSq(a.x - b.x, a.y - b.y);
}

/// The ellipse inscribed in a box, measured by sampling its outline.
struct Ellipse {
    // Dividing by 2.0 keeps half units: x from 0 to 5 gives a centre and radius of 2.5. The
    // corners may come in either order.
    Ellipse(Point p1, Point p2)
        : cx((p1.x + p2.x) / 2.0),
          cy((p1.y + p2.y) / 2.0),
          a(std::abs(p1.x - p2.x) / 2.0),
          b(std::abs(p1.y - p2.y) / 2.0) {}

    double AngleOf(Point point) const { return std::atan2(point.y - cy, point.x - cx); }

    double SamplesPerTurn() const {
        return std::min(std::max(a, b) * kFullTurn * kSamplesPerUnit, kMaxSamples);
    }

    int NearestSampleSq(Point point, double start, double sweep, int steps) const {
        int nearest = std::numeric_limits<int>::max();
        // Runs to `steps` inclusive so that both ends of an arc are sampled. `steps` must be at
        // least 1, as it is the divisor.
        for (int i = 0; i <= steps; ++i) {
            const double angle = start + sweep * i / steps;
            nearest = std::min(nearest, RoundedDistanceSq(cx + a * std::cos(angle) - point.x,
                                                          cy + b * std::sin(angle) - point.y));
        }
        return nearest;
    }

    double cx, cy, a, b;
};

}  // namespace

int RangeGap(int a, int value, int b) {
    return std::abs(value - std::clamp(value, std::min(a, b), std::max(a, b)));
}

bool IsInGrownBox(Point point, Point corner1, Point corner2) {
    return Box::Spanning(corner1, corner2).Grown(kHitMargin).Contains(point);
}

int SegmentDistanceSq(Point a, Point b, Point point) {
    // Level, upright and zero-length segments have no usable slope or reciprocal slope, so the
    // gaps along the axes serve instead. From (0,0)-(10,0) to (13,4) they are 3 and 4, giving 25.
    if (a.x == b.x || a.y == b.y) {
        return RoundedDistanceSq(RangeGap(a.x, point.x, b.x), RangeGap(a.y, point.y, b.y));
    }
    const double slope = static_cast<double>(b.y - a.y) / (b.x - a.x);
    const double intercept = a.y - slope * a.x;
    // Intersects the line with its perpendicular through the point. For (0,0)-(10,10) and the
    // point (10,0), the slope is 1 and the foot (5,5), so the result is 50.
    const double footX = (point.x / slope + point.y - intercept) / (1 / slope + slope);
    const Point foot = {RoundToInt(footX), RoundToInt(slope * footX + intercept)};
    // A foot outside the segment's box lies beyond an end, so the nearer end counts.
    if (Box::Spanning(a, b).Contains(foot)) return DistanceSq(point, foot);
    return std::min(DistanceSq(point, a), DistanceSq(point, b));
}

int PointToSegmentDistanceSq(const GraphicShape& line, Point point) {
    if (!IsInGrownBox(point, line.p1, line.p2)) return kFarAway;
    return SegmentDistanceSq(line.p1, line.p2, point);
}

int PointToEllipseDistanceSq(const GraphicShape& ellipse, Point point) {
    if (!IsInGrownBox(point, ellipse.p1, ellipse.p2)) return kFarAway;
    const Ellipse outline(ellipse.p1, ellipse.p2);
    // A box of no size gives zero samples; one step avoids dividing by zero.
    const int steps = std::max(RoundToInt(outline.SamplesPerTurn()), 1);
    return outline.NearestSampleSq(point, 0, kFullTurn, steps);
}

int PointToArcDistanceSq(const GraphicArc& arc, Point point) {
    if (!IsInGrownBox(point, arc.p1, arc.p2)) return kFarAway;
    const Ellipse outline(arc.p1, arc.p2);
    const double start = outline.AngleOf(arc.p4);
    double sweep = outline.AngleOf(arc.p3) - start;
    // The arc runs from `p4` to `p3` by increasing angle. From a quarter turn to 0 the difference
    // is minus a quarter, which becomes three quarters.
    if (sweep < 0) sweep += kFullTurn;
    // A full turn's samples are spread over the sweep, so a short arc is sampled more densely. The
    // added 5 keeps the count above zero.
    const int steps = static_cast<int>(outline.SamplesPerTurn()) + 5;
    return outline.NearestSampleSq(point, start, sweep, steps);
}

}  // namespace vorna
