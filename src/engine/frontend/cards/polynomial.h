/// The poly(n) form of the controlled sources.
#pragma once

#include <span>
#include <string>

namespace vorna {

/// The text of the polynomial in the given terms. The coefficients belong to 1, then to each term,
/// then to their products in rising degree: 1, a, b, a*a, a*b, b*b, a*a*a ... A lone coefficient of
/// a lone term is its gain.
std::string PolynomialText(std::span<const std::string> terms,
                           std::span<const double> coefficients);

}  // namespace vorna
