/*
 * Computes the operators and functions of waveform expressions on whole blocks of values, and
 * describes each by its name, arity, unit rule and a pair of kernels. Define turns a lambda into
 * such an entry, with one kernel for double and one for ComplexValue. A kernel reads its arguments
 * from parallel blocks and writes the results over the first. Lookup goes by name for functions
 * and by SyntaxOperator for operators, in constant tables, so the pointers and references handed
 * out stay valid for the whole run.
 */
#include "waveform/data/expression/wave_functions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "waveform/data/interpolation.h"

namespace vorna {
namespace {

// The formula is created anew from its type alone, so it has to be a lambda without captures. It
// reads all its arguments at index i before the result is stored, which is why block 0 can be
// input and output at once. The conversion to T turns a bool into 1 or 0.
template <class T, class Formula, std::size_t... kArgument>
void ApplyToEach(const ArgumentBlocks<T>& arguments, std::index_sequence<kArgument...>) {
    const ArgumentBlocks<T> blocks = arguments;  // A copy can stay in registers.
    for (std::size_t i = 0; i < blocks.count; ++i) {
        blocks.At(0, i) = T(Formula()(blocks.At(kArgument, i)...));
    }
}

template <class T, class Formula, std::size_t kArity>
void Apply(const ArgumentBlocks<T>& blocks) {
    ApplyToEach<T, Formula>(blocks, std::make_index_sequence<kArity>());
}

// Lets a formula that takes doubles run on complex blocks: `floor` of 2.7+3i becomes `floor` of
// 2.7, which is 2.
template <class Formula>
struct OnRealParts {
    auto operator()(auto... z) const { return Formula()(std::real(z)...); }
};

/// A function whose formula is generic holds for complex values too. One that takes doubles sees
/// only the real parts of complex arguments.
template <std::size_t kArity, class Formula>
constexpr WaveFunction Define(std::string_view name, UnitRule rule, Formula) {
    // The index sequence serves to repeat ComplexValue kArity times, so that the formula is tested
    // with as many arguments as it will get.
    return [&]<std::size_t... kArgument>(std::index_sequence<kArgument...>) {
        constexpr bool kGeneric =
            std::is_invocable_v<Formula, decltype(ComplexValue(kArgument))...>;
        using ComplexFormula = std::conditional_t<kGeneric, Formula, OnRealParts<Formula>>;
        using Result = std::invoke_result_t<ComplexFormula, decltype(ComplexValue(kArgument))...>;
        // The last member of the kernel follows from the result type for complex arguments: `abs`
        // gives a double and `==` a bool, so both count as real-valued, while `sqrt` gives a
        // complex number and does not.
        return WaveFunction{
            name,
            kArity,
            rule,
            {Apply<double, Formula, kArity>, Apply<ComplexValue, ComplexFormula, kArity>,
             std::is_arithmetic_v<Result>}};
    }
    (std::make_index_sequence<kArity>());
}

/// table(x, x1, y1, x2, y2 ...): straight lines between the points, level beyond them.
template <class T>
void ApplyTable(const ArgumentBlocks<T>& blocks) {
    for (std::size_t i = 0; i < blocks.count; ++i) {
        const auto at = [&](std::size_t argument) { return std::real(blocks.At(argument, i)); };
        const double x = at(0);
        // Abscissas sit at the odd arguments and must ascend, as the search stops at the first
        // that is not below x. For table(2, 1, 10, 3, 30) it stops at argument 3, so left is 1,
        // right is 3 and the result 20.
        std::size_t next = 1;
        while (next < blocks.arity && at(next) < x) next += 2;
        const std::size_t left = next == 1 ? 1 : next - 2;
        // The last abscissa is argument arity - 2. With x = 5 in the same table, next runs on to
        // 5, and both left and right become 3, which gives the level end and keeps the reads
        // within the arguments.
        const std::size_t right = std::min(next, blocks.arity - 2);
        blocks.At(0, i) = InterpolateLinear(at(left), at(left + 1), at(right), at(right + 1), x);
    }
}

// Exactly 0.5 is false, and so are NaN and negative numbers such as -1.
constexpr bool IsTrue(double x) {
    return x > 0.5;
}

double Raise(double base, double exponent) {
    return exponent == 2 ? base * base : std::pow(base, exponent);
}

/// Exact where the power is real, which the way through the logarithm is not.
ComplexValue Raise(ComplexValue base, ComplexValue exponent) {
    if (exponent.imag() != 0) return std::pow(base, exponent);
    const double n = exponent.real();
    // A negative base stays real only for whole powers: (-2)**3 is exactly -8, but (-8)**(1/3) has
    // to take the complex way and gives about 1+1.73i, where the real std::pow would give NaN.
    if (base.imag() == 0 && (base.real() >= 0 || n == std::trunc(n))) return Raise(base.real(), n);
    return std::pow(base, n);
}

using enum UnitRule;

// The parameter type in a lambda is a choice: `auto` lets complex values through, `double` drops
// their imaginary parts. By the time `if` runs, both its branches have been computed. `limit`
// takes its bounds in either order, so limit(5, 3, 1) is 3.
constexpr WaveFunction kFunctions[] = {
    Define<1>("abs", Common, [](auto x) { return std::abs(x); }),
    Define<1>("mag", Common, [](auto x) { return std::abs(x); }),
    Define<1>("re", Common, [](auto x) { return std::real(x); }),
    Define<1>("im", Common, [](auto x) { return std::imag(x); }),
    Define<1>("ph", Angle, [](auto x) { return std::arg(x); }),
    Define<1>("db", Decibel, [](auto x) { return DecibelsOf(std::abs(x)); }),
    Define<1>("sqrt", Root, [](auto x) { return std::sqrt(x); }),
    Define<1>("exp", None, [](auto x) { return std::exp(x); }),
    Define<1>("ln", None, [](auto x) { return std::log(x); }),
    Define<1>("log", None, [](auto x) { return std::log(x); }),
    Define<1>("log10", None, [](auto x) { return std::log10(x); }),
    Define<1>("sin", FromAngle, [](auto x) { return std::sin(x); }),
    Define<1>("cos", FromAngle, [](auto x) { return std::cos(x); }),
    Define<1>("tan", FromAngle, [](auto x) { return std::tan(x); }),
    Define<1>("asin", Angle, [](auto x) { return std::asin(x); }),
    Define<1>("acos", Angle, [](auto x) { return std::acos(x); }),
    Define<1>("atan", Angle, [](auto x) { return std::atan(x); }),
    Define<2>("atan2", Angle, [](double y, double x) { return std::atan2(y, x); }),
    Define<1>("sinh", None, [](auto x) { return std::sinh(x); }),
    Define<1>("cosh", None, [](auto x) { return std::cosh(x); }),
    Define<1>("tanh", None, [](auto x) { return std::tanh(x); }),
    Define<1>("asinh", None, [](auto x) { return std::asinh(x); }),
    Define<1>("acosh", None, [](auto x) { return std::acosh(x); }),
    Define<1>("atanh", None, [](auto x) { return std::atanh(x); }),
    Define<2>("hypot", Common, [](auto x, auto y) { return std::hypot(std::abs(x), std::abs(y)); }),
    Define<2>("pow", Power, [](auto x, auto y) { return Raise(x, y); }),
    Define<2>("pwr", Power, [](auto x, auto y) { return Raise(std::abs(x), std::real(y)); }),
    Define<2>("pwrs", Power,
              [](double x, double y) { return CompareDoubles(x, 0) * Raise(std::abs(x), y); }),
    Define<1>("sgn", None, [](double x) { return CompareDoubles(x, 0); }),
    Define<1>("floor", Common, [](double x) { return std::floor(x); }),
    Define<1>("ceil", Common, [](double x) { return std::ceil(x); }),
    Define<1>("int", Common, [](double x) { return std::trunc(x); }),
    Define<1>("round", Common, [](double x) { return std::round(x); }),
    Define<2>("min", Common, [](double x, double y) { return std::min(x, y); }),
    Define<2>("max", Common, [](double x, double y) { return std::max(x, y); }),
    Define<3>(
        "limit", Common,
        [](double x, double a, double b) { return std::clamp(x, std::min(a, b), std::max(a, b)); }),
    Define<3>("if", Branches,
              [](auto test, auto a, auto b) { return IsTrue(std::real(test)) ? a : b; }),
    Define<1>("u", None, [](double x) { return x > 0; }),
    Define<1>("uramp", Common, [](double x) { return std::max(x, 0.0); }),
    Define<1>("rand", None, [](double x) { return RandomOfSeed(x); }),
    {"table", WaveFunction::kTable, None, {ApplyTable<double>, ApplyTable<ComplexValue>, true}},
};

using enum SyntaxOperator;

// Comparisons and logic yield 1 or 0, which IsTrue reads back correctly. Ordering takes doubles
// because complex numbers have no order, whereas == and != compare both parts.
constexpr std::pair<SyntaxOperator, WaveFunction> kOperators[] = {
    // Subtracting keeps the imaginary part of -1 at +0, on the usual side of the branch cuts.
    {kNegate, Define<1>("-", Common, [](auto x) { return decltype(x)() - x; })},
    {kNot, Define<1>("!", None, [](double x) { return !IsTrue(x); })},
    {kAdd, Define<2>("+", Common, [](auto x, auto y) { return x + y; })},
    {kSubtract, Define<2>("-", Common, [](auto x, auto y) { return x - y; })},
    {kMultiply, Define<2>("*", Product, [](auto x, auto y) { return x * y; })},
    {kDivide, Define<2>("/", Quotient, [](auto x, auto y) { return x / y; })},
    {kPower, Define<2>("**", Power, [](auto x, auto y) { return Raise(x, y); })},
    {kLess, Define<2>("<", None, [](double x, double y) { return x < y; })},
    {kLessOrEqual, Define<2>("<=", None, [](double x, double y) { return x <= y; })},
    {kGreater, Define<2>(">", None, [](double x, double y) { return x > y; })},
    {kGreaterOrEqual, Define<2>(">=", None, [](double x, double y) { return x >= y; })},
    {kEqual, Define<2>("==", None, [](auto x, auto y) { return x == y; })},
    {kNotEqual, Define<2>("!=", None, [](auto x, auto y) { return x != y; })},
    {kAnd, Define<2>("&", None, [](double x, double y) { return IsTrue(x) && IsTrue(y); })},
    {kOr, Define<2>("|", None, [](double x, double y) { return IsTrue(x) || IsTrue(y); })},
    {kXor, Define<2>("^", None, [](double x, double y) { return IsTrue(x) != IsTrue(y); })},
};

}  // namespace

const WaveFunction* FindWaveFunction(std::string_view name) {
    // The match is exact, so a name with capitals is not found.
    const auto found = std::ranges::find(kFunctions, name, &WaveFunction::name);
    return found == std::end(kFunctions) ? nullptr : found;
}

// Returns a reference and so has no way to say "none": a SyntaxOperator without an entry in
// kOperators ends in the exception.
const WaveFunction& WaveOperator(SyntaxOperator op) {
    for (const auto& [known, function] : kOperators) {
        if (known == op) return function;
    }
    throw std::logic_error("An operator is missing from the table");
}

}  // namespace vorna
