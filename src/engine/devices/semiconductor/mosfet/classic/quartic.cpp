#include "engine/devices/semiconductor/mosfet/classic/quartic.h"

#include <cmath>

namespace vorna::VORNA_SOLVER {
namespace {

/// A root of y³ + a y² + b y + c, by Cardano's formulas. They are taken with the signs that the
/// resolvent of a saturating channel has; otherwise the quartic's candidates fail their test.
Real ResolventRoot(Real a, Real b, Real c) {
    const Real p = b - a * a / 3;
    const Real q = 2 * a * a * a / 27 - a * b / 3 + c;
    const Real discriminant = q * q / 4 + p * p * p / 27;
    const Real spread = std::sqrt(std::abs(discriminant));
    if (discriminant < 0) {
        const Real radius = std::cbrt(std::sqrt(q * q / 4 - discriminant));
        return 2 * radius * std::cos(std::atan(-2 * spread / q) / 3) - a / 3;
    }
    return std::cbrt(std::abs(spread - q / 2)) + std::cbrt(std::abs(spread + q / 2)) - a / 3;
}

}  // namespace

std::optional<Real> Quartic::SmallestPositiveRoot() const {
    constexpr Real kLargestResidual = 1e-6;
    const Real y = ResolventRoot(-b, a * c - 4 * d, -d * (a * a - 4 * b) - c * c);
    const Real linearSpread = std::sqrt(a * a / 4 - b + y);
    const Real constantSpread = std::sqrt(y * y / 4 - d);

    std::optional<Real> smallest;
    for (const Real linear : {a / 2 + linearSpread, a / 2 - linearSpread}) {
        for (const Real constant : {y / 2 + constantSpread, y / 2 - constantSpread}) {
            const Real discriminant = linear * linear / 4 - constant;
            if (discriminant < 0) continue;
            const Real spread = std::sqrt(discriminant);
            for (const Real x : {-linear / 2 + spread, -linear / 2 - spread}) {
                const bool isRoot = x > 0 && std::abs((*this)(x)) <= kLargestResidual;
                if (isRoot && (!smallest || x < *smallest)) smallest = x;
            }
        }
    }
    return smallest;
}

}  // namespace vorna::VORNA_SOLVER
