/*
 * Builds a piecewise-linear table from flat x, y pairs and interpolates in it, holding the end
 * values with zero slope outside. The binary search needs ascending x, which FindDisorder checks.
 */
#include "engine/devices/basic/table.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {

Table Table::FromPairs(std::span<const Real> numbers) {
    std::vector<Point> points(numbers.size() / 2);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {numbers[2 * i], numbers[2 * i + 1]};
    return Table(std::move(points));
}

std::optional<std::pair<Real, Real>> Table::FindDisorder() const {
    // Equal x values count as disorder too, since they would make At divide by zero.
    const auto notBefore = [](Real a, Real b) { return !(a < b); };
    const auto found = std::ranges::adjacent_find(points_, notBefore, &Point::x);
    if (found == points_.end()) return std::nullopt;
    return std::pair(found[0].x, found[1].x);
}

std::size_t Table::FirstBeyond(Real x) const {
    return std::ranges::upper_bound(points_, x, {}, &Point::x) - points_.begin();
}

Table::Sample Table::At(Real x) const {
    // Needs at least one point. For (0, 1) and (2, 5), x = 0.5 gives value 2 and slope 2.
    if (x <= points_.front().x) return {points_.front().y, 0};
    const std::size_t next = FirstBeyond(x);
    if (next == points_.size()) return {points_.back().y, 0};

    const Point& left = points_[next - 1];
    const Point& right = points_[next];
    const Real slope = (right.y - left.y) / (right.x - left.x);
    return {left.y + (x - left.x) * slope, slope};
}

}  // namespace vorna::VORNA_SOLVER
