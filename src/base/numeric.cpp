/*
 * Hashes the bits of a whole number into a repeatable fraction, keeping no state between calls.
 */
#include "base/numeric.h"

#include <bit>
#include <cstdint>

namespace vorna {

double RandomOfSeed(double seed) {
    const double whole = std::trunc(seed < 0 ? seed - 0.5 : seed);
    if (whole == 0) return 0.5;
    auto bits = std::bit_cast<std::uint64_t>(whole);
    for (int round = 0; round < 2; ++round) {  // the SplitMix64 finaliser
        bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
        bits ^= bits >> 31;
    }
    // 53 bits fit a double exactly, so nothing rounds up to 1.
    return std::ldexp(static_cast<double>(bits >> 11), -53);
}

}  // namespace vorna
