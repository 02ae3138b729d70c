/// The values of one variable over all rows, kept in the precision of their file.
#pragma once

#include <complex>
#include <variant>
#include <vector>

namespace vorna {

using FloatColumn = std::vector<float>;
using DoubleColumn = std::vector<double>;
using ComplexColumn = std::vector<std::complex<double>>;
using Column = std::variant<FloatColumn, DoubleColumn, ComplexColumn>;

}  // namespace vorna
