/*
 * Spells out a polynomial as a sum by walking the coefficients and the products of the terms side
 * by side, one product per coefficient.
 */
#include "engine/frontend/cards/polynomial.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace vorna {
namespace {

/// Moves a product, given as the rising indices of its factors, on to the next one.
void AdvanceProduct(std::vector<std::size_t>& factors, std::size_t termCount) {
    // With two terms the factors run [], [0], [1], [0,0], [0,1], [1,1], [0,0,0]. The last index
    // that can still rise does so, and those after it restart from its new value, which keeps a*b
    // from coming back as b*a.
    const auto firstAtEnd = std::ranges::find(factors, termCount - 1);
    if (firstAtEnd == factors.begin()) {
        factors.assign(factors.size() + 1, 0);
    } else {
        const std::size_t raised = *(firstAtEnd - 1) + 1;
        std::fill(firstAtEnd - 1, factors.end(), raised);
    }
}

}  // namespace

std::string PolynomialText(std::span<const std::string> terms,
                           std::span<const double> coefficients) {
    std::vector<std::size_t> factors;
    if (terms.size() == 1 && coefficients.size() == 1) factors.push_back(0);
    std::string text;
    for (const double coefficient : coefficients) {
        if (coefficient != 0) {
            text += fmt::format("{:+}", coefficient);
            for (const std::size_t factor : factors) text += "*" + terms[factor];
        }
        // A zero coefficient writes nothing but still uses up its product.
        AdvanceProduct(factors, terms.size());
    }
    return text.empty() ? "0" : text;
}

}  // namespace vorna
