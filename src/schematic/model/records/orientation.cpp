/*
 * Calculates with the eight ways a symbol can lie on a sheet. An orientation is handled as a
 * mirror flag and a number of quarter turns when orientations are combined, and as a matrix from
 * kOrientations when points are turned. Side masks are turned by way of points: each bit becomes a
 * unit step, which is oriented and looked up again.
 */
#include "schematic/model/records/orientation.h"

#include <string>

#include "base/text.h"
#include "schematic/model/model_host.h"

namespace vorna {
namespace {

struct OrientationRow {
    std::string_view name;
    OrientationMatrix matrix;
};

constexpr int kOrientationCount = 8;
constexpr int kAngleCount = 4;

// Indexed by the value of Orientation, so the order must match the enum. An M entry turns first
// and then mirrors x: R90 takes {x, y} to {-y, x}, and M90 to {y, x}.
constexpr OrientationRow kOrientations[kOrientationCount] = {
    {"R0", {1, 0, 0, 1}},    {"R90", {0, -1, 1, 0}},   {"R180", {-1, 0, 0, -1}},
    {"R270", {0, 1, -1, 0}}, {"M0", {-1, 0, 0, 1}},    {"M90", {0, 1, 1, 0}},
    {"M180", {1, 0, 0, -1}}, {"M270", {0, -1, -1, 0}},
};

struct Direction {
    DirectionMask bit;
    Point step;
};

constexpr Direction kDirections[] = {
    {kDirectionUp, {0, -1}},
    {kDirectionDown, {0, 1}},
    {kDirectionRight, {1, 0}},
    {kDirectionLeft, {-1, 0}},
};

int QuarterTurns(Orientation orientation) {
    return static_cast<int>(orientation) % kAngleCount;
}

Orientation MakeOrientation(bool mirrored, int quarterTurns) {
    // Adding kAngleCount keeps the remainder from being negative; Compose can pass as little as
    // -3, which becomes 1.
    return Orientation{(mirrored ? kAngleCount : 0) + (quarterTurns + kAngleCount) % kAngleCount};
}

}  // namespace

OrientationMatrix MatrixOf(Orientation orientation) {
    return kOrientations[static_cast<int>(orientation)].matrix;
}

std::string_view OrientationName(Orientation orientation) {
    return kOrientations[static_cast<int>(orientation)].name;
}

Orientation OrientationFromName(std::string_view name, ModelHost& host) {
    const char letter = name.empty() ? '\0' : ToUpper(name.front());
    if (letter != 'M' && letter != 'R') {
        // Reading goes on after this warning with the letter taken as R, so "X90" still gives R90.
        host.ShowWarning("Internal Error", "bad mirror/rotation specified");
    }
    std::string rebuilt(1, letter == 'M' ? 'M' : 'R');
    // Whatever stands between the first letter and the first digit is dropped. The min guards a
    // name without digits, for which substr would throw; it leaves a bare letter that matches no
    // row.
    rebuilt += name.substr(std::min(name.find_first_of("0123456789"), name.size()));

    for (int i = 0; i < kOrientationCount; ++i) {
        if (kOrientations[i].name == rebuilt) return Orientation{i};
    }
    host.ShowWarning("Internal Error", "Unknown mirror/rotation -- using unrotated");
    return Orientation::R0;
}

// Counts the turn before the mirror, so M0 becomes M90, whereas Compose(M0, R90) gives M270.
Orientation Rotated(Orientation orientation) {
    return MakeOrientation(IsMirrored(orientation), QuarterTurns(orientation) + 1);
}

Orientation Mirrored(Orientation orientation) {
    return MakeOrientation(!IsMirrored(orientation), QuarterTurns(orientation));
}

Orientation Compose(Orientation first, Orientation second) {
    // A turn that follows a mirror equals the opposite turn made before it.
    const int turns = IsMirrored(first) ? -QuarterTurns(second) : QuarterTurns(second);
    return MakeOrientation(IsMirrored(first) != IsMirrored(second), QuarterTurns(first) + turns);
}

Point OrientPoint(Point point, Orientation orientation) {
    const auto [a, b, c, d] = MatrixOf(orientation);
    return {a * point.x + b * point.y, c * point.x + d * point.y};
}

// Multiplies by the transposed matrix, which is the inverse for pure turns and mirrors: R90 takes
// {1, 0} to {0, 1}, and this takes it back.
Point InverseOrientPoint(Point point, Orientation orientation) {
    const auto [a, b, c, d] = MatrixOf(orientation);
    return {a * point.x + c * point.y, b * point.x + d * point.y};
}

DirectionMask DirectionOfStep(Point step) {
    // Clamping drops the length, so {0, -48} counts as up. Diagonal and zero steps match no
    // direction and give 0.
    const Point unit = {std::clamp(step.x, -1, 1), std::clamp(step.y, -1, 1)};
    const auto direction = std::ranges::find(kDirections, unit, &Direction::step);
    return direction == std::end(kDirections) ? 0 : direction->bit;
}

DirectionMask OrientSideMask(DirectionMask mask, Orientation orientation) {
    DirectionMask oriented = 0;
    for (const Direction& direction : kDirections) {
        if (mask & direction.bit)
            oriented |= DirectionOfStep(OrientPoint(direction.step, orientation));
    }
    return oriented;
}

}  // namespace vorna
