/// Points and boxes in sheet units: integers, x to the right and y downward.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

namespace vorna {

/// The grid on which parts, labels and wires lie, and the finer one of texts, where reading a
/// schematic puts them.
inline constexpr int kPartGrid = 16;
inline constexpr int kTextGrid = 8;

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator*(Point a, int factor) { return {a.x * factor, a.y * factor}; }
    constexpr Point& operator+=(Point step) { return *this = *this + step; }
};

/// Orders points by y, then x.
constexpr bool RowMajorLess(Point a, Point b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

/// Orders points by x, then y.
constexpr bool ColumnMajorLess(Point a, Point b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

/// A box with its borders, by minimum and maximum corner. A default box is empty.
struct Box {
    int x1 = 32767;
    int y1 = 32767;
    int x2 = -32767;
    int y2 = -32767;

    /// The box with these opposite corners, given in either order.
    static constexpr Box Spanning(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    constexpr bool IsEmpty() const { return x1 > x2 || y1 > y2; }
    constexpr int Width() const { return x2 - x1; }
    constexpr int Height() const { return y2 - y1; }
    constexpr bool Contains(Point p) const {
        return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2;
    }
    constexpr Box Grown(int margin) const {
        return {x1 - margin, y1 - margin, x2 + margin, y2 + margin};
    }

    constexpr void Extend(Point p) { Extend(Box{p.x, p.y, p.x, p.y}); }
    constexpr void Extend(const Box& other) {
        if (other.IsEmpty()) return;
        *this = IsEmpty() ? other
                          : Box{std::min(x1, other.x1), std::min(y1, other.y1),
                                std::max(x2, other.x2), std::max(y2, other.y2)};
    }

    friend constexpr bool operator==(const Box&, const Box&) = default;
};

}  // namespace vorna

template <>
struct std::hash<vorna::Point> {
    std::size_t operator()(vorna::Point p) const noexcept {
        return std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32 |
               static_cast<std::uint32_t>(p.y);
    }
};
