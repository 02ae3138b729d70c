/// Reduces a lossy line to a delay and two rational functions. Each has three poles, which match
/// the first five terms of its series in 1/s and its value at DC. A line too lossy for that, whose
/// signals would settle at the wrong level, gets as many poles as it needs.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// Resistance, inductance, conductance and capacitance per length.
struct LineConstants {
    Real r = 0, l = 0, g = 0, c = 0;
    Real length = 0;
};

/// constant + the sum of residue / (s - pole); complex terms come with their conjugates.
struct PoleFit {
    struct Term {
        Complex residue;
        Complex pole;
    };

    Real constant = 0;
    std::vector<Term> terms;

    bool HasComplexPoles() const {
        return std::ranges::any_of(terms, [](const Term& term) { return term.pole.imag() != 0; });
    }
};

struct LineFit {
    Real delay = 0;
    PoleFit admittance;   ///< sqrt((g + s c) / (r + s l))
    PoleFit propagation;  ///< exp(-length sqrt((r + s l) (g + s c))), without the delay
};

/// `l`, `c` and `length` must be positive.
LineFit FitLine(const LineConstants& line);

/// The first coefficients of a power series in x = rate / s.
using PowerSeries = std::array<Real, 7>;

/// Three poles for `gain` times a function whose series `e` starts with 1 and which is
/// 1 + riseAtDc at DC. None unless every pole is stable; a complex pair comes with both members.
std::optional<PoleFit> FitThreePoles(Real gain, const PowerSeries& e, Real riseAtDc, Real rate);

}  // namespace vorna::VORNA_SOLVER
