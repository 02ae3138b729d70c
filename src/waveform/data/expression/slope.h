/// The derivative of a sampled curve by the abscissa. It is of second order where the curve is
/// smooth, and exact on the straight pieces of a pulse or a triangle, however few rows they have.
#pragma once

#include <span>

#include "waveform/data/expression/wave_expression.h"

namespace vorna {

/// A slope depends on no row further than this from its own.
inline constexpr std::size_t kSlopeReach = 3;

/// `values` holds the curve from `firstRow` on, as far as the slope reaches. At a corner the slope
/// is that of the piece that starts there; a step of a single row has none, and gives NaN.
double SlopeAt(const RawDataset& dataset, std::size_t firstRow, std::span<const double> values,
               SamplePoint point);
ComplexValue SlopeAt(const RawDataset& dataset, std::size_t firstRow,
                     std::span<const ComplexValue> values, SamplePoint point);

}  // namespace vorna
