/// The arithmetic of the stateless operations: real and complex values, and derivatives.
#pragma once

#include <complex>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "engine/frontend/expression/program.h"

namespace vorna {

/// Logical values are 0 and 1, and anything above one half counts as true.
inline bool IsTrue(double value) {
    return value > 0.5;
}

struct UnaryFunction {
    std::string_view name;
    double (*value)(double) = nullptr;
    double (*slope)(double) = nullptr;      ///< Null for a staircase.
    double (*curvature)(double) = nullptr;  ///< Null where it is 0.
    std::complex<double> (*complexValue)(std::complex<double>) = nullptr;  ///< Null: real part.
    double lowest = -std::numeric_limits<double>::infinity();              ///< The domain.
    double highest = std::numeric_limits<double>::infinity();
};

std::span<const UnaryFunction> UnaryFunctions();
std::optional<std::uint32_t> FindUnaryFunction(std::string_view name);

/// The value by the rules of mathematics: not finite outside the operation's domain.
double ApplyStrictly(const Instruction& instruction, const Operands& operands);

/// The value for a Newton iteration, which may try any operands on its way: a function outside its
/// domain keeps the value at its edge, a negative number's power is its real part, and a division
/// by exactly 0 gives 0.
double Apply(const Instruction& instruction, const Operands& operands);

/// The derivatives of Apply with respect to the operands; `value` is its result.
Slopes SlopesOf(const Instruction& instruction, const Operands& operands, double value);

/// The second derivative of Apply along a path on which the operands move at constant `rates`.
double CurvatureOf(const Instruction& instruction, const Operands& operands, const Operands& rates);

using ComplexOperands = std::array<std::complex<double>, kMaxOperands>;
std::complex<double> ApplyComplex(const Instruction& instruction, const ComplexOperands& operands);

/// Points a kTable instruction at the two corners around its first operand, or twice at the nearest
/// corner outside the table. `values` holds the results of the instructions.
void SelectTableSegment(Instruction& instruction, std::span<const TablePoint> table,
                        std::span<const double> values);

}  // namespace vorna
