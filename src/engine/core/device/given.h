/// Parameter values that remember whether the netlist gave them. They read as plain values.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

template <class T = Real>
struct Given {
    T value{};
    bool given = false;

    operator const T&() const { return value; }
    const T& operator*() const { return value; }

    T Or(const T& fallback) const { return given ? value : fallback; }
    /// For defaults that are not constants. The value still counts as not given.
    void SetDefault(const T& fallback) { value = Or(fallback); }
    void Give(T newValue) { *this = {std::move(newValue), true}; }
};

/// A temperature that the netlist gives in degrees Celsius.
struct Kelvin : Given<Real> {};

/// What the size sensitivities of a `Binned` parameter are multiplied by: 1/L, 1/W and 1/(L W).
struct BinFactors {
    Real length = 0;
    Real width = 0;
    Real product = 0;
};

/// A model parameter p with size sensitivities, which the netlist calls lp, wp and pp.
struct Binned : Given<Real> {
    Given<Real> length;
    Given<Real> width;
    Given<Real> product;

    Real At(const BinFactors& factors) const {
        return value + length * factors.length + width * factors.width + product * factors.product;
    }
};

}  // namespace vorna::VORNA_SOLVER
