/// The fast Fourier transform and its companions.
#pragma once

#include <cstddef>
#include <span>

#include "base/numeric.h"

namespace vorna {

enum class FftDirection {
    Forward,  ///< X[k] = sum of x[i] * exp(-2 pi j i k / n)
    Inverse,  ///< x[i] = sum of X[k] * exp(+2 pi j i k / n) / n
};

/// Transforms in place. The size must be a power of two.
void ComplexFft(std::span<ComplexValue> data, FftDirection direction);

/// The smallest power of two that holds the request, from 4 to 131072.
std::size_t ChooseFftSize(std::size_t requested);

/// The group delay in seconds between two points of a response; radians and hertz. Jumps of a
/// multiple of pi are taken for wrapping, not for delay.
double GroupDelay(double phase1, double phase2, double f1, double f2);

}  // namespace vorna
