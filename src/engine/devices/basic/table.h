/// A function given by points: straight between them, and level beyond the first and the last.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class Table {
public:
    struct Point {
        Real x;
        Real y;
    };
    struct Sample {
        Real value;
        Real slope;
    };

    Table() = default;
    explicit Table(std::vector<Point> points) : points_(std::move(points)) {}
    /// From x, y, x, y ...; a last x without its y is left out.
    static Table FromPairs(std::span<const Real> numbers);

    std::span<const Point> Points() const { return points_; }
    bool IsEmpty() const { return points_.empty(); }

    /// The first two neighbouring x that do not ascend. The look-ups need a table without any.
    std::optional<std::pair<Real, Real>> FindDisorder() const;

    /// The index of the first point to the right of `x`, or the number of points.
    std::size_t FirstBeyond(Real x) const;

    /// At the first and the last point the slope is that of the level ends. Needs a point.
    Sample At(Real x) const;

private:
    std::vector<Point> points_;
};

}  // namespace vorna::VORNA_SOLVER
