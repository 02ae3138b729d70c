/// The functions that join the regions of the BSIM equations without a kink, and keep them finite.
/// `T` is any `RealDual`. Each is small and runs in every load, so it is always inlined: its dual
/// numbers then stay in registers instead of passing through memory.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/device/nonlinear_stamp.h"

namespace vorna::VORNA_SOLVER::bsim {

inline constexpr Real kExpThreshold = 34;
inline constexpr Real kMaxExp = 5.834617425e14;   ///< exp(34)
inline constexpr Real kMinExp = 1.713908431e-15;  ///< exp(-34)

/// exp(x), constant beyond the threshold on either side. Takes plain numbers too.
template <class T>
[[gnu::always_inline]] inline T BoundedExp(const T& x) {
    if (x <= -kExpThreshold) return kMinExp;
    if constexpr (std::floating_point<T>) {
        return x < kExpThreshold ? Exp(x) : kMaxExp;
    } else {
        return x < kExpThreshold ? exp(x) : T(kMaxExp);
    }
}

/// x raised to `exponent` as exp(exponent ln x), for x > 0, with one step of the chain rule.
template <class T>
[[gnu::always_inline]] inline T PowerOfPositive(const T& x, Real exponent) {
    const Real inverse = 1 / x.value;
    const Real power = Exp(exponent * Log(x.value));
    return x.Chain(power, exponent * power * inverse);
}

/// width ln(1 + exp(x / width)): x itself when well above zero, an exponential tail below.
template <class T>
[[gnu::always_inline]] inline T Softplus(const T& x, const T& width) {
    const T scaled = x / width;
    if (scaled > kExpThreshold) return x;
    const Real growth = BoundedExp(scaled.value);
    const Real slope = scaled > -kExpThreshold ? growth / (1 + growth) : 0;
    return width * scaled.Chain(Log1p(growth), slope);
}

/// x down to `knee`, and below that a hyperbola which levels off at `limit`.
template <class T>
[[gnu::always_inline]] inline T SoftFloor(const T& x, Real knee, Real limit) {
    if (x >= knee) return x;
    const Real span = knee - limit;
    return limit + span * span / (knee + span - x);
}

/// As above, levelling off at half of `knee`.
template <class T>
[[gnu::always_inline]] inline T SoftFloor(const T& x, Real knee) {
    return SoftFloor(x, knee, knee / 2);
}

/// The lesser of x and `ceiling`, with the corner rounded by `delta`:
///     ceiling - (t + sqrt(t² + 4 delta ceiling)) / 2,  where t = ceiling - x - delta.
/// That is the smaller root of y² - (ceiling + x + delta) y + ceiling x, which is taken in a form
/// that does not cancel, so that it is exactly zero at x = 0 and keeps its slope there.
template <class T>
[[gnu::always_inline]] inline T SmoothMin(const T& x, const T& ceiling, Real delta) {
    const Real sum = ceiling.value + x.value + delta;
    const Real gap = ceiling.value - x.value - delta;
    const Real root = std::sqrt(gap * gap + 4 * delta * ceiling.value);
    if (root == 0) return x;
    Real y;
    Real inverseRoot;
    if (sum > 0) {
        // One division serves both quotients.
        const Real denominator = sum + root;
        const Real inverse = 1 / (denominator * root);
        y = 2 * ceiling.value * x.value * root * inverse;
        inverseRoot = denominator * inverse;
    } else {
        y = (sum - root) / 2;
        inverseRoot = 1 / root;
    }
    return T::Chain(y, (ceiling.value - y) * inverseRoot, x, (x.value - y) * inverseRoot, ceiling);
}

/// (x + sqrt(x² + rounding)) / 2: the greater of x and zero, with the corner rounded.
template <class T>
[[gnu::always_inline]] inline T SmoothRamp(const T& x, const auto& rounding) {
    return (x + sqrt(x * x + rounding)) / 2;
}

}  // namespace vorna::VORNA_SOLVER::bsim
