/// From the drawn size of a transistor to its effective size, and to the factors by which binned
/// parameters follow that.
#pragma once

#include <cmath>

#include "engine/core/device/given.h"

namespace vorna::VORNA_SOLVER::bsim {

struct ChannelSize {
    Real length = 0;
    Real width = 0;

    Real Area() const { return length * width; }
    auto operator<=>(const ChannelSize&) const = default;
};

/// What one edge of the channel loses: fixed + byLength / L^a + byWidth / W^b + byArea / (L^a W^b).
struct EdgeOffset {
    Real fixed = 0;
    Real byLength = 0;
    Real byWidth = 0;
    Real byArea = 0;
    Real lengthExponent = 1;
    Real widthExponent = 1;

    Real At(const ChannelSize& drawn) const {
        const Real length = std::pow(drawn.length, lengthExponent);
        const Real width = std::pow(drawn.width, widthExponent);
        return fixed + byLength / length + byWidth / width + byArea / (length * width);
    }
};

inline ChannelSize EffectiveSize(const ChannelSize& drawn, const EdgeOffset& ofLength,
                                 const EdgeOffset& ofWidth) {
    return {drawn.length - 2 * ofLength.At(drawn), drawn.width - 2 * ofWidth.At(drawn)};
}

/// A `binunit` of 1 means that the sensitivities are given for sizes in micrometres.
inline BinFactors BinFactorsOf(const ChannelSize& effective, int binunit) {
    const Real unit = binunit == 1 ? 1e-6 : 1;
    return {unit / effective.length, unit / effective.width, unit * unit / effective.Area()};
}

/// Takes a doping above `highest` as given per cubic metre, and makes it per cubic centimetre.
inline void NormalizeDoping(Binned& doping, Real highest) {
    for (Real* term :
         {&doping.value, &doping.length.value, &doping.width.value, &doping.product.value}) {
        if (*term > highest) *term *= 1e-6;
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
