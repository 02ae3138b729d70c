/// Small numerical functions that many parts of the program share.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace vorna {

using ComplexValue = std::complex<double>;

template <class T>
constexpr T Square(const T& x) {
    return x * x;
}

/// The nearest integer, halves away from zero, held within the range of int. NaN gives 0.
inline int RoundToInt(double x) {
    constexpr double kLimit = std::numeric_limits<int>::max();
    return std::isnan(x) ? 0 : static_cast<int>(std::lround(std::clamp(x, -kLimit, kLimit)));
}

inline double DecibelsOf(double magnitude) {
    return 20 * std::log10(magnitude);
}
inline double FromDecibels(double decibels) {
    return std::pow(10.0, decibels * 0.05);
}

/// -1, 0 or 1 as `a` is below, equal to or above `b`.
constexpr int CompareDoubles(double a, double b) {
    return (a > b) - (a < b);
}

/// Whether `a` is below `b` by more than rounding in a parts catalogue explains. Zero means
/// "unknown" there and is never less or greater.
constexpr bool IsClearlyLess(double a, double b) {
    return a != 0 && b != 0 && b * 0.99999 > a * 1.00001;
}

/// A pseudo-random number in [0, 1) that depends only on the integer part of `seed`; 0.5 for 0.
double RandomOfSeed(double seed);

}  // namespace vorna
