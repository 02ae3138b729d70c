/*
 * Computes the weights by which samples are multiplied before an FFT. WindowWeights works outwards
 * from the centre, taking Kaiser-Bessel from BesselI0 and the other shapes from Weight, mirrors
 * each value and scales the result.
 */
#include "waveform/data/spectra/windows.h"

#include <cmath>
#include <numbers>
#include <numeric>

#include "base/numeric.h"

namespace vorna {
namespace {

using std::numbers::pi;

// Two cubics for u from 0 to 2; they meet at 1/4 for u = 1, and the outer one falls to 0 at 2.
double ParzenWindow(double u) {
    return u <= 1 ? (4 - 6 * u * u + 3 * u * u * u) / 4 : std::pow(2 - u, 3) / 4;
}

/// `d` is the distance from the centre: 0 there, and 1 at the first sample.
double Weight(FftWindow window, double d) {
    switch (window) {
        case FftWindow::Welch: return 1 - d * d;
        case FftWindow::Bartlett: return 1 - d;
        case FftWindow::Hamming: return 0.54 + 0.46 * std::cos(pi * d);
        case FftWindow::Hann: return (1 + std::cos(pi * d)) / 2;
        case FftWindow::Blackman:
            return 0.42 + 0.5 * std::cos(pi * d) + 0.08 * std::cos(2 * pi * d);
        // The centre is handled apart, as 0 / 0 would give NaN there.
        case FftWindow::Lanczos: return d == 0 ? 1 : std::sin(pi * d) / (pi * d);
        case FftWindow::Parzen: return ParzenWindow(2 * d);
        default: return 1;
    }
}

}  // namespace

// Sums the power series, getting each term from the one before: for x = 2 the terms are 1, 1,
// 0.25, 0.0278 and so on. It stops once a term no longer matters beside the sum.
long double BesselI0(double x) {
    long double sum = 1;
    long double term = 1;
    for (int k = 1; term > sum * 1e-18L; ++k) {
        term *= Square(x / (2 * k));
        sum += term;
    }
    return sum;
}

std::vector<double> WindowWeights(FftWindow window, std::size_t count, double beta) {
    const std::size_t half = count / 2;
    const long double peak = BesselI0(beta);
    const auto kaiserBessel = [&](double u) -> double {
        // The first sample has u = count / (count - 1), just above 1, where the root would be of a
        // negative number. The ratio is formed in long double, before narrowing.
        return u < 1 ? BesselI0(beta * std::sqrt(1 - u * u)) / peak : 0;
    };

    std::vector<double> weights(count);
    // An even count has no mirror image for index 0: with 8 samples, distance 4 fills index 0
    // only, since index 8 does not exist.
    for (std::size_t distance = 0; distance <= half; ++distance) {
        weights[half - distance] = window == FftWindow::KaiserBessel
                                       ? kaiserBessel(2.0 * distance / (count - 1))
                                       : Weight(window, double(distance) / half);
        if (distance < half) weights[half + distance] = weights[half - distance];
    }
    const double mean = std::accumulate(weights.begin(), weights.end(), 0.0) / count;
    for (double& weight : weights) weight /= mean;
    return weights;
}

}  // namespace vorna
