/*
 * Evaluates single instructions by switching on their operation, with the unary functions kept in
 * a table that an instruction's slot indexes. Apply() is total where ApplyStrictly() follows the
 * plain mathematical functions, and SlopesOf() and CurvatureOf() supply the first and second
 * derivatives that go with Apply(). ApplyComplex() computes with complex values where a complex
 * form exists and otherwise falls back to Apply() on the real parts. A table instruction must have
 * passed through SelectTableSegment() before its operands are gathered, since that call decides
 * which corners they name.
 */
#include "engine/frontend/expression/operations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numeric.h"

namespace vorna {
namespace {

using std::numbers::ln10, std::numbers::pi;
using enum Operation;

// Stands for an open end of a domain, where clamping changes nothing.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The lower edge for logarithms, whose value at 0 is infinite: ln of 0 or of a negative number
// becomes ln(1e-300), about -690.8.
constexpr double kTiny = 1e-300;
// exp(700) is about 1e304, still a finite double, whereas exp overflows just below 710.
constexpr double kLargestExponent = 700;

// A formula in x that converts to a pointer to a real or a complex function.
#define OF_X(formula) [](auto x) -> decltype(x) { return formula; }

// clang-format off
const UnaryFunction kUnaryFunctions[] = {
    {"abs", OF_X(std::abs(x)), OF_X(x < 0 ? -1 : 1), nullptr, OF_X(std::abs(x))},
    {"sqrt", OF_X(std::sqrt(x)), OF_X(x > 0 ? 0.5 / std::sqrt(x) : 0),
     OF_X(x > 0 ? -0.25 / (x * std::sqrt(x)) : 0), OF_X(std::sqrt(x)), 0},
    {"exp", OF_X(std::exp(x)), OF_X(std::exp(x)), OF_X(std::exp(x)), OF_X(std::exp(x)),
     -kInfinity, kLargestExponent},
    {"ln", OF_X(std::log(x)), OF_X(1 / x), OF_X(-1 / (x * x)), OF_X(std::log(x)), kTiny},
    {"log10", OF_X(std::log10(x)), OF_X(1 / (x * ln10)), OF_X(-1 / (x * x * ln10)),
     OF_X(std::log10(x)), kTiny},
    {"sin", OF_X(std::sin(x)), OF_X(std::cos(x)), OF_X(-std::sin(x)), OF_X(std::sin(x))},
    {"cos", OF_X(std::cos(x)), OF_X(-std::sin(x)), OF_X(-std::cos(x)), OF_X(std::cos(x))},
    {"tan", OF_X(std::tan(x)), OF_X(1 / Square(std::cos(x))),
     OF_X(2 * std::tan(x) / Square(std::cos(x))), OF_X(std::tan(x))},
    {"asin", OF_X(std::asin(x)), OF_X(1 / std::sqrt(1 - x * x)),
     OF_X(x * std::pow(1 - x * x, -1.5)), OF_X(std::asin(x)), -1, 1},
    {"acos", OF_X(std::acos(x)), OF_X(-1 / std::sqrt(1 - x * x)),
     OF_X(-x * std::pow(1 - x * x, -1.5)), OF_X(std::acos(x)), -1, 1},
    {"atan", OF_X(std::atan(x)), OF_X(1 / (1 + x * x)), OF_X(-2 * x / Square(1 + x * x)),
     OF_X(std::atan(x))},
    {"sinh", OF_X(std::sinh(x)), OF_X(std::cosh(x)), OF_X(std::sinh(x)), OF_X(std::sinh(x)),
     -kLargestExponent, kLargestExponent},
    {"cosh", OF_X(std::cosh(x)), OF_X(std::sinh(x)), OF_X(std::cosh(x)), OF_X(std::cosh(x)),
     -kLargestExponent, kLargestExponent},
    {"tanh", OF_X(std::tanh(x)), OF_X(1 / Square(std::cosh(x))),
     OF_X(-2 * std::tanh(x) / Square(std::cosh(x))), OF_X(std::tanh(x))},
    {"asinh", OF_X(std::asinh(x)), OF_X(1 / std::hypot(x, 1)),
     OF_X(-x * std::pow(x * x + 1, -1.5)), OF_X(std::asinh(x))},
    {"acosh", OF_X(std::acosh(x)), OF_X(1 / std::sqrt(x * x - 1)),
     OF_X(-x * std::pow(x * x - 1, -1.5)), OF_X(std::acosh(x)), 1},
    {"atanh", OF_X(std::atanh(x)), OF_X(1 / (1 - x * x)), OF_X(2 * x / Square(1 - x * x)),
     OF_X(std::atanh(x)), std::nextafter(-1.0, 0), std::nextafter(1.0, 0)},
    {"uramp", OF_X(std::max(x, 0.0)), OF_X(x > 0)},
    {"u", OF_X(x > 0)},
    {"sgn", OF_X(CompareDoubles(x, 0))},
    {"floor", OF_X(std::floor(x))},
    {"ceil", OF_X(std::ceil(x))},
    {"int", OF_X(std::trunc(x))},
    {"round", OF_X(std::round(x))},
    {"rand", RandomOfSeed},
};
// clang-format on

#undef OF_X

/// A derivative of a function, which is flat from the edges of its domain on.
double Derivative(const UnaryFunction& function, double (*derivative)(double), double x) {
    // Both comparisons are strict because a formula may be singular at the edge itself: the slope
    // of asin at 1 would be 1 / sqrt(0). A null derivative, as of a staircase, also gives 0.
    return derivative && x > function.lowest && x < function.highest ? derivative(x) : 0;
}

/// The real part of base ** exponent, and 0 in place of the pole at a base of 0.
double RealPower(double base, double exponent) {
    // The comparison yields 1 for 0 ** 0 and 0 for other exponents, so 0 ** -1 is 0 and not
    // infinity.
    if (base == 0) return exponent == 0;
    // A whole exponent keeps the sign of a negative base: (-2) ** 3 is -8.
    if (base > 0 || exponent == std::trunc(exponent)) return std::pow(base, exponent);
    // A negative base has the angle pi, which the exponent multiplies. So (-8) ** (1/3) is 2 *
    // cos(pi / 3) = 1, the real part of the principal root, and not -2.
    return std::pow(-base, exponent) * std::cos(pi * exponent);
}

double Interpolate(const Operands& operands) {
    const auto [x, x0, y0, x1, y1] = operands;
    // Equal corners occur outside the table, where the same corner is given twice; the value is
    // then flat at y0 and nothing is divided by 0.
    return x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// The corners have slopes too, since their coordinates are results of instructions. For x = 2
// between (1, 10) and (3, 20) the gradient is 5 and the fraction 0.5, giving {5, -2.5, 0.5, -2.5,
// 0.5}.
Slopes InterpolationSlopes(const Operands& operands) {
    const auto [x, x0, y0, x1, y1] = operands;
    if (x1 == x0) return {0, 0, 1};
    const double gradient = (y1 - y0) / (x1 - x0);
    const double fraction = (x - x0) / (x1 - x0);
    return {gradient, gradient * (fraction - 1), 1 - fraction, -gradient * fraction, fraction};
}

// The second derivative of a ** b while a and b move at the rates da and db: the pure a term, the
// mixed term and the pure b term. For a = 3, b = 2, da = 1 and db = 0 only the first is left, 2 *
// 1 * 1 = 2.
double PowerCurvature(double a, double b, double da, double db) {
    // At a base of 0 the logarithm would be infinite, and its product with a power of 0 would be
    // NaN.
    const double log = a > 0 ? std::log(a) : 0;
    return b * (b - 1) * RealPower(a, b - 2) * da * da +
           2 * RealPower(a, b - 1) * (1 + b * log) * da * db + RealPower(a, b) * Square(log * db);
}

ComplexValue ComplexPower(ComplexValue base, ComplexValue exponent) {
    // Unlike RealPower(), this keeps the pole: 0 to a negative power is infinite, so a singular
    // transfer stays visible.
    if (base == 0.0) return std::pow(0.0, exponent.real());
    return exponent.imag() == 0 ? std::pow(base, exponent.real()) : std::pow(base, exponent);
}

}  // namespace

std::span<const UnaryFunction> UnaryFunctions() {
    return kUnaryFunctions;
}

std::optional<std::uint32_t> FindUnaryFunction(std::string_view name) {
    // "log" is an alias of the natural logarithm; base 10 has its own entry, "log10".
    const auto* found =
        std::ranges::find(kUnaryFunctions, name == "log" ? "ln" : name, &UnaryFunction::name);
    if (found == std::end(kUnaryFunctions)) return std::nullopt;
    // The position in the table is what Instruction::slot holds for kFunction.
    return static_cast<std::uint32_t>(found - kUnaryFunctions);
}

// Nothing is clamped or replaced here, so ln(-1) is NaN and 1 / 0 is infinite, which lets a caller
// detect them. Operations without such a special case share Apply().
double ApplyStrictly(const Instruction& instruction, const Operands& operands) {
    switch (instruction.operation) {
        case kFunction: return kUnaryFunctions[instruction.slot].value(operands[0]);
        case kDivide: return operands[0] / operands[1];
        case kPower: return std::pow(operands[0], operands[1]);
        default: return Apply(instruction, operands);
    }
}

double Apply(const Instruction& instruction, const Operands& operands) {
    const double a = operands[0], b = operands[1];
    switch (instruction.operation) {
        case kFunction: {
            const UnaryFunction& function = kUnaryFunctions[instruction.slot];
            // Moves the operand to the nearest edge of the domain: sqrt(-4) gives sqrt(0) = 0 and
            // exp(1000) gives exp(700).
            return function.value(std::clamp(a, function.lowest, function.highest));
        }
        case kAdd: return a + b;
        case kSubtract: return a - b;
        case kMultiply: return a * b;
        case kDivide: return b == 0 ? 0 : a / b;
        case kPower: return RealPower(a, b);
        case kAtan2: return std::atan2(a, b);
        case kLess: return a < b;
        case kEqual: return a == b;
        case kSelect: return IsTrue(a) ? b : operands[2];
        case kTable: return Interpolate(operands);
        // Meant for kConstant; operations without a formula here, such as variables and those with
        // state, end up with this field as well.
        default: return instruction.constant;
    }
}

Slopes SlopesOf(const Instruction& instruction, const Operands& operands, double value) {
    const double a = operands[0], b = operands[1];
    switch (instruction.operation) {
        case kFunction: {
            const UnaryFunction& function = kUnaryFunctions[instruction.slot];
            return {Derivative(function, function.slope, a)};
        }
        case kAdd: return {1, 1};
        case kSubtract: return {1, -1};
        case kMultiply: return {b, a};
        // Reuses the quotient: for 6 / 3 the value is 2 and the slopes are 1/3 and -2/3. The zero
        // test matches Apply(), whose result there is the constant 0.
        case kDivide: return b == 0 ? Slopes{} : Slopes{1 / b, -value / b};
        // For 2 ** 3 the slopes are 3 * 4 = 12 and 8 * ln 2, about 5.55. At a base of 0 the
        // logarithm is skipped, as 0 times infinity is NaN.
        case kPower: return {b * RealPower(a, b - 1), a == 0 ? 0 : value * std::log(std::abs(a))};
        case kAtan2: return {b / (a * a + b * b), -a / (a * a + b * b)};
        // The condition has slope 0 because the result depends on it only through a jump; just the
        // chosen branch passes its derivative on.
        case kSelect: return IsTrue(a) ? Slopes{0, 1, 0} : Slopes{0, 0, 1};
        case kTable: return InterpolationSlopes(operands);
        default: return {};
    }
}

// Covers only the bending of the operation itself. Operands that are curved along the path add
// their second derivatives times SlopesOf(), which is not included here.
double CurvatureOf(const Instruction& instruction, const Operands& operands,
                   const Operands& rates) {
    const double a = operands[0], b = operands[1], da = rates[0], db = rates[1];
    switch (instruction.operation) {
        case kFunction: {
            const UnaryFunction& function = kUnaryFunctions[instruction.slot];
            return Derivative(function, function.curvature, a) * da * da;
        }
        case kMultiply: return 2 * da * db;
        // For 1 / t at t = 2 the rates are 0 and 1, giving 2 * (1 / 2 - 0) / 4 = 0.25, which is 2
        // / t ** 3.
        case kDivide: return b == 0 ? 0 : 2 * db * (a * db / b - da) / (b * b);
        case kPower: return PowerCurvature(a, b, da, db);
        case kAtan2: return -2 * (b * da - a * db) * (a * da + b * db) / Square(a * a + b * b);
        default: return 0;
    }
}

// Division has no special case for 0 here, in contrast to Apply().
ComplexValue ApplyComplex(const Instruction& instruction, const ComplexOperands& operands) {
    const ComplexValue a = operands[0], b = operands[1];
    switch (instruction.operation) {
        case kAdd: return a + b;
        case kSubtract: return a - b;
        case kMultiply: return a * b;
        case kDivide: return a / b;
        case kPower: return ComplexPower(a, b);
        case kSelect: return IsTrue(a.real()) ? b : operands[2];
        case kFunction:
            if (const auto function = kUnaryFunctions[instruction.slot].complexValue) {
                return function(a);
            }
            break;
        default: break;
    }
    // Reached by comparisons, tables, atan2 and functions without a complex form: 1+5j < 2
    // compares 1 with 2 and gives 1.
    Operands realParts;
    std::ranges::transform(operands, realParts.begin(), [](ComplexValue z) { return z.real(); });
    return Apply(instruction, realParts);
}

void SelectTableSegment(Instruction& instruction, std::span<const TablePoint> table,
                        std::span<const double> values) {
    // The search needs at least one corner and x results in ascending order, and the results of
    // all corners must already be in `values`. With corners at 1, 3 and 7, an x of 3 selects 3 and
    // 7; an x of 0 selects 1 twice, and 9 selects 7 twice.
    const auto above = std::ranges::upper_bound(table, values[instruction.operands[0]], {},
                                                [&](TablePoint point) { return values[point.x]; });
    const TablePoint left = above == table.begin() ? *above : *(above - 1);
    const TablePoint right = above == table.end() ? left : *above;
    // The first operand stays, so the instruction can be pointed at another segment at the next
    // evaluation.
    instruction.operands = {instruction.operands[0], left.x, left.y, right.x, right.y};
}

}  // namespace vorna
