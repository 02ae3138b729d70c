/*
 * Transforms data in place by putting it in bit-reversed order and then merging ever longer
 * transforms, and turns phase differences into delays. ComplexFft relies on a power-of-two size,
 * which ChooseFftSize supplies.
 */
#include "base/fft.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorna {
namespace {

using std::numbers::pi;

void PermuteByReversedBits(std::span<ComplexValue> data) {
    // `reversed` counts up from the top bit, with carries running downwards: for 8 values it goes
    // 4, 2, 6, 1, 5, 3, 7. Swapping only when i is the smaller index keeps a pair from being
    // swapped back.
    for (std::size_t i = 1, reversed = 0; i < data.size(); ++i) {
        std::size_t bit = data.size() / 2;
        for (; reversed & bit; bit /= 2) reversed ^= bit;
        reversed |= bit;
        if (i < reversed) std::swap(data[i], data[reversed]);
    }
}

}  // namespace

void ComplexFft(std::span<ComplexValue> data, FftDirection direction) {
    const std::size_t n = data.size();
    assert(std::has_single_bit(n));
    const double turn = direction == FftDirection::Forward ? -2 * pi : 2 * pi;
    std::vector<ComplexValue> twiddles(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) twiddles[k] = std::polar(1.0, turn * k / n);

    PermuteByReversedBits(data);
    for (std::size_t half = 1; half < n; half *= 2) {
        // A merge of length 2 * half needs only every stride-th root of the table: for n = 8 and
        // half = 2, entries 0 and 2.
        const std::size_t stride = n / (2 * half);
        for (std::size_t block = 0; block < n; block += 2 * half) {
            for (std::size_t k = 0; k < half; ++k) {
                const ComplexValue odd = twiddles[k * stride] * data[block + half + k];
                data[block + half + k] = data[block + k] - odd;
                data[block + k] += odd;
            }
        }
    }
    if (direction == FftDirection::Inverse) {
        for (ComplexValue& value : data) value /= static_cast<double>(n);
    }
}

std::size_t ChooseFftSize(std::size_t requested) {
    return std::bit_ceil(std::clamp<std::size_t>(requested, 4, 131072));
}

double GroupDelay(double phase1, double phase2, double f1, double f2) {
    if (f1 == f2) return 0;
    // Whole multiples of pi come off one at a time, so that of two representatives that are equally
    // small the one on the side of the difference stays; a huge difference is cut short first.
    double difference = phase2 - phase1;
    // The negated test also catches NaN, for which `lowers` is false, so the loop below still
    // ends.
    if (!(std::abs(difference) < 64 * pi)) difference = std::remainder(difference, pi);
    const auto lowers = [&](double turn) {
        return std::abs(difference + turn) < std::abs(difference);
    };
    // A difference of 3.5 picks -pi and becomes 0.358; another step would give -2.78, which is
    // larger, so it stops there.
    const double turn = lowers(-pi) ? -pi : pi;
    while (lowers(turn)) difference += turn;
    constexpr double kMinusOneOverTwoPi = -0.1591549430918954;
    return difference * kMinusOneOverTwoPi / (f2 - f1);
}

}  // namespace vorna
