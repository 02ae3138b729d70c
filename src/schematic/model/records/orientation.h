/// The eight ways in which a symbol can be turned and mirrored, and its placement on a sheet.
#pragma once

#include <string_view>

#include "schematic/model/records/geometry.h"

namespace vorna {

class ModelHost;

/// R turns clockwise on the screen; M turns likewise and then mirrors left to right.
enum class Orientation { R0, R90, R180, R270, M0, M90, M180, M270 };

/// Maps (x, y) to (a x + b y, c x + d y).
struct OrientationMatrix {
    int a, b, c, d;

    friend constexpr bool operator==(OrientationMatrix, OrientationMatrix) = default;
};

OrientationMatrix MatrixOf(Orientation orientation);
std::string_view OrientationName(Orientation orientation);

/// Reads a name by its first letter and its number; warns and makes do when either is wrong.
Orientation OrientationFromName(std::string_view name, ModelHost& host);

constexpr bool IsMirrored(Orientation orientation) {
    return orientation >= Orientation::M0;
}

/// True when the x and y axes are exchanged.
constexpr bool IsSideways(Orientation orientation) {
    return static_cast<int>(orientation) % 2 == 1;
}

/// The orientation whose angle is 90 degrees larger.
Orientation Rotated(Orientation orientation);
/// The orientation with the same angle and the other letter.
Orientation Mirrored(Orientation orientation);
/// The orientation that has the effect of `first` followed by `second`.
Orientation Compose(Orientation first, Orientation second);

Point OrientPoint(Point point, Orientation orientation);
Point InverseOrientPoint(Point point, Orientation orientation);

/// Where a symbol lies on a sheet.
struct InstanceTransform {
    Orientation orientation = Orientation::R0;
    Point origin;

    Point ToSheet(Point symbolPoint) const {
        return OrientPoint(symbolPoint, orientation) + origin;
    }

    friend bool operator==(const InstanceTransform&, const InstanceTransform&) = default;
};

/// A set of directions on the sheet, as a sum of the constants below.
using DirectionMask = unsigned;
inline constexpr DirectionMask kDirectionUp = 1;
inline constexpr DirectionMask kDirectionDown = 2;
inline constexpr DirectionMask kDirectionRight = 4;
inline constexpr DirectionMask kDirectionLeft = 8;

/// The direction of a horizontal or vertical step; 0 for any other.
DirectionMask DirectionOfStep(Point step);
DirectionMask OrientSideMask(DirectionMask mask, Orientation orientation);

}  // namespace vorna
