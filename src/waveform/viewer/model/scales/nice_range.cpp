/*
 * Rounds limits outward and picks the tick step, in linear, decibel or logarithmic terms. Decibel
 * ranges and short logarithmic ones end up in NiceLinearRange, and the Nice functions write their
 * results through their reference arguments. A falling range is handled by a second call with the
 * limits swapped.
 */
#include "waveform/viewer/model/scales/nice_range.h"

#include <cmath>
#include <utility>

#include "base/numeric.h"

namespace vorna {
namespace {

/// A limit that misses a round value only by rounding stays there instead of moving a step out.
constexpr double kSlack = 1e-9;

double RoundDown(double x) {
    return std::floor(x + kSlack);
}

double RoundUp(double x) {
    return std::ceil(x - kSlack);
}

/// Dividing by an exact power of ten gives the nearest double to a decimal fraction.
double TimesPowerOfTen(double digits, double exponent) {
    if (digits == 0) return 0;
    return exponent < 0 ? digits / std::pow(10.0, -exponent) : digits * std::pow(10.0, exponent);
}

}  // namespace

int DecadeExponent(double x) {
    return x == 0 ? 0 : RoundToInt(std::floor(std::log10(std::abs(x))));
}

// A ratio of 30 qualifies and one of 40 does not; a limit of 0 gives false.
bool SpansUnderDecades(double a, double b) {
    return std::abs(std::log10(b / a)) < 1.5;
}

void NiceLinearRange(double& low, double& high, double& tick) {
    if (low > high) {
        NiceLinearRange(high, low, tick);
        tick = -tick;
        return;
    }
    const double span = high - low;
    if (span == 0 || !std::isfinite(span)) return;

    const int exponent = DecadeExponent(span);
    // From 0.3 to 9.6 the span 9.3 gives the digit 9 and the step 0.9, and the limits become 0 and
    // 9.9.
    const double digit = RoundDown(TimesPowerOfTen(span, -exponent) + 0.5);
    const double step = TimesPowerOfTen(digit, exponent - 1);
    if (!std::isnormal(step)) return;
    tick = step;
    low = TimesPowerOfTen(RoundDown(low / tick) * digit, exponent - 1);
    high = TimesPowerOfTen(RoundUp(high / tick) * digit, exponent - 1);
}

void NiceDecibelRange(double& low, double& high, double& tick) {
    if (high <= 0) high = 1;
    if (low <= 0) low = high * 0.1;
    double lowDecibels = DecibelsOf(low);
    double highDecibels = DecibelsOf(high);
    tick = 0;
    NiceLinearRange(lowDecibels, highDecibels, tick);
    low = FromDecibels(lowDecibels);
    high = FromDecibels(highDecibels);
}

bool NiceLogRange(double& low, double& high, double& tick, bool decadesOnly) {
    if (high <= 0) high = 1;
    if (low <= 0) low = high * 1e-16;
    if (low > high) return NiceLogRange(high, low, tick, decadesOnly);

    if (decadesOnly || !SpansUnderDecades(low, high)) {
        low = TimesPowerOfTen(1, RoundDown(std::log10(low)));
        high = TimesPowerOfTen(1, RoundUp(std::log10(high)));
        return false;
    }
    const double lowest = low;
    NiceLinearRange(low, high, tick);
    // Linear rounding can bring the low limit to 0. For 0.04 to 1 it does, and dividing the high
    // limit by ten gives 0.1, then 0.01, which no longer exceeds the original 0.04.
    if (low <= 0) {
        low = high / 10;
        while (low > lowest) low /= 10;
    }
    return true;
}

}  // namespace vorna
