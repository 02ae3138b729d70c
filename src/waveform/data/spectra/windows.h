/// The window functions of the FFT.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace vorna {

enum class FftWindow {
    None,
    Welch,
    Bartlett,
    Hamming,
    Hann,
    Blackman,
    Lanczos,
    Parzen,
    KaiserBessel
};

/// In the order of `FftWindow`.
inline constexpr std::array<std::string_view, 9> kFftWindowNames = {
    "none",     "Welch",   "Bartlett", "Hamming",      "Hann",
    "Blackman", "Lanczos", "Parzen",   "Kaiser-Bessel"};

/// The weights for an even number of samples, scaled to a mean of 1. Only Kaiser-Bessel has a beta.
std::vector<double> WindowWeights(FftWindow window, std::size_t count, double beta);

/// The modified Bessel function of order 0. It outgrows a double from x = 714 on.
long double BesselI0(double x);

}  // namespace vorna
