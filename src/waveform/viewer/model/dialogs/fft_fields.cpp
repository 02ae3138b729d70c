/*
 * Turns typed FFT settings into bounded ones, ignoring the sign of a count.
 */
#include "waveform/viewer/model/dialogs/fft_fields.h"

#include <algorithm>
#include <cmath>

#include "waveform/data/spectra/transform_file.h"

namespace vorna {

int SamplesExponentFor(double typedCount) {
    const double count = std::abs(typedCount);
    // Written as a negation so that NaN lands here too.
    if (!(count >= 1)) return kFewestSamplesExponent;
    int exponent = static_cast<int>(std::floor(std::log2(count)));
    // For 3 both distances are 1, so the exponent stays 1 before the clamp.
    if (count - std::ldexp(1.0, exponent) > std::ldexp(1.0, exponent + 1) - count) ++exponent;
    return std::clamp(exponent, kFewestSamplesExponent, kMostSamplesExponent);
}

int SmoothingPassesFor(double typedPoints) {
    const double points = std::min(std::abs(typedPoints), 101.0);
    const int count = static_cast<int>(points);
    // Both 4 and 5 points give 2 passes.
    return (count % 2 == 0 ? count : count - 1) / 2;
}

double ClampKaiserBeta(double beta) {
    return std::isfinite(beta) ? std::clamp(beta, 1.0, 1000.0) : 1;
}

}  // namespace vorna
