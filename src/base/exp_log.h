/// exp, log and log1p of a double as inline code, for the device models that call them in every
/// evaluation: inline, they overlap with the arithmetic around them, and the caller need not keep
/// its dual numbers in memory across a call. Each is within 1 ulp over the whole double range,
/// with the C library's special values: exp overflows to inf and underflows through the subnormal
/// numbers to 0; log of 0 is -inf and of a negative number NaN; NaN gives NaN.
///
/// The build targets processors with fused multiply-add, where `std::fma` is one instruction.
/// Without that it would be a library call, so a build for other processors takes the library's
/// exp and log instead.
///
/// Each reduces its argument with a table to a small interval, where a short series converges.
/// For other types than double they are the library's functions.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace vorna {

namespace exp_log {

#ifdef __FMA__
inline constexpr bool kFusedMultiplyAdd = true;
#else
inline constexpr bool kFusedMultiplyAdd = false;
#endif

inline constexpr int kTableBits = 7;
inline constexpr std::uint64_t kTableMask = (1 << kTableBits) - 1;

/// 2^(j / 128) = hi (1 + tail), for j from 0 to 127.
struct PowerOfTwo {
    double hi;
    double tail;
};
extern const PowerOfTwo kPowersOfTwo[1 << kTableBits];

/// For the interval around c = 1 + j / 128, j from 0 to 127: the nearest double to 1 / c, and
/// -ln(inverse) = hi + lo, with hi a multiple of 2^-43.
struct Reciprocal {
    double inverse;
    double hi;
    double lo;
};
extern const Reciprocal kReciprocals[1 << kTableBits];

// ln 2 as a multiple of 2^-43 and the rest: any exponent times the first is exact, and so is its
// sum with the hi of a reciprocal.
inline constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
inline constexpr double kLn2Lo = 0x1.ef35793c76730p-45;

/// 2^e, for e of a normal number.
inline double PowerOfTwoOf(std::int64_t e) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

/// exp(x) = 2^(k / 128) exp(r) = 2^(k / 128) (1 + rest).
struct ReducedExp {
    std::int64_t k;
    double rest;
};

[[gnu::always_inline]] inline ReducedExp ReduceExp(double x, const PowerOfTwo*& power) {
    // Adding 1.5 * 2^52 rounds to an integer, which then stands in the low bits.
    constexpr double kShift = 0x1.8p52;
    constexpr double kStepsPerLn2 = 0x1.71547652b82fep+7;  // 128 / ln 2
    constexpr double kStepHi = 0x1.62e42fefa39efp-8;       // ln 2 / 128 ...
    constexpr double kStepLo = 0x1.abc9e3b39803fp-63;      // ... and the rest of it
    const double shifted = std::fma(x, kStepsPerLn2, kShift);
    const double k = shifted - kShift;
    const std::int64_t steps =
        std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kShift);
    power = &kPowersOfTwo[steps & kTableMask];
    // x - k ln 2 / 128 = r + d, |r| <= ln 2 / 256, |d| < 2^-44. d joins the linear term of
    // exp(r) - 1 = r + r²/2 + ... as d exp(r), which is d (1 + r) to well within rounding.
    const double r = std::fma(-k, kStepHi, x);
    const double d = k * -kStepLo;
    const double linear = r + std::fma(d, r, d);
    // The Taylor series, whose first neglected term is below 2^-60 of the sum. The table's tail,
    // which comes last from memory, joins at the end.
    const double r2 = r * r;
    const double high = std::fma(r, 1.0 / 120, 1.0 / 24);
    const double low = std::fma(r, 1.0 / 6, 0.5);
    return {steps, std::fma(r2, std::fma(r2, high, low), linear) + power->tail};
}

/// exp(x) where 2^(k / 128) may lie outside the normal numbers, or x is not finite.
[[gnu::cold, gnu::noinline]] inline double ExpBeyondNormal(double x) {
    if (std::isnan(x)) return x;
    if (x > 710) return std::numeric_limits<double>::infinity();  // exp(709.79) overflows
    if (x < -746) return 0;  // exp(-745.14) is half the least subnormal
    const PowerOfTwo* power;
    const ReducedExp reduced = ReduceExp(x, power);
    const double y = std::fma(power->hi, reduced.rest, power->hi);
    // Two factors, each normal: the second rounds once, to a subnormal, or overflows.
    const std::int64_t e = reduced.k >> kTableBits;
    return y * PowerOfTwoOf(e / 2) * PowerOfTwoOf(e - e / 2);
}

/// (ln(1 + r) - r) / r², for |r| <= 2^-8, by its Taylor series, whose first neglected term is
/// below 2^-59 of ln(1 + r).
[[gnu::always_inline]] inline double Log1pSeries(double r) {
    const double r2 = r * r;
    const double q01 = std::fma(r, 1.0 / 3, -0.5);
    const double q23 = std::fma(r, 1.0 / 5, -0.25);
    const double q45 = std::fma(r, 1.0 / 7, -1.0 / 6);
    return std::fma(r2 * r2, q45, std::fma(r2, q23, q01));
}

/// ln x for positive normal x. `tail` is a further addend of x, far below it, for log1p.
template <bool kWithTail>
[[gnu::always_inline]] inline double LogOfNormal(std::uint64_t bits, double tail) {
    // x = 2^e z with z within 2^-8 of c = 1 + j / 128: x's exponent and significand rounded to
    // 7 bits. So c is 1 for all z near 1, where ln x is small.
    const std::uint64_t rounded = bits + (std::uint64_t{1} << 44);
    const std::uint64_t exponentBits = (rounded & 0xfff0000000000000) - 0x3ff0000000000000;
    const auto z = std::bit_cast<double>(bits - exponentBits);
    const Reciprocal& c = kReciprocals[rounded >> 45 & kTableMask];
    // r = z / c - 1 is taken exactly, as a difference that is exact and the rounding error of the
    // product; |r| <= 2^-8. The series takes it rounded.
    const double product = z * c.inverse;
    const double r = product - 1;
    const double error = std::fma(z, c.inverse, -product);
    const double approximate = std::fma(z, c.inverse, -1);
    // ln x = w + r + ..., and hi + lo = w + r exactly, as |w| > |r| unless w is 0.
    const auto e = static_cast<double>(std::bit_cast<std::int64_t>(exponentBits) >> 52);
    const double w = std::fma(e, kLn2Hi, c.hi);
    const double hi = w + r;
    double lo = (w - hi) + r + (error + std::fma(e, kLn2Lo, c.lo));
    if constexpr (kWithTail) lo += tail / std::bit_cast<double>(bits);
    return hi + std::fma(approximate * approximate, Log1pSeries(approximate), lo);
}

/// ln x where x is zero, negative, subnormal or not finite.
[[gnu::cold, gnu::noinline]] inline double LogBeyondNormal(double x) {
    if (std::isnan(x) || x == std::numeric_limits<double>::infinity()) return x;
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    // Subnormal: scaled into the normal numbers, and the scale taken back from the exponent bits.
    return LogOfNormal<false>(std::bit_cast<std::uint64_t>(x * 0x1p52) - (52ULL << 52), 0);
}

/// Whether x is a positive normal number, by one unsigned comparison of its bits.
inline bool IsPositiveNormal(std::uint64_t bits) {
    constexpr std::uint64_t kLeast = 0x0010000000000000;
    constexpr std::uint64_t kInfinity = 0x7ff0000000000000;
    return bits - kLeast < kInfinity - kLeast;
}

}  // namespace exp_log

[[gnu::always_inline]] inline double Exp(double x) {
    if constexpr (!exp_log::kFusedMultiplyAdd) return std::exp(x);
    // Within this the scale 2^(k / 128) is a normal number.
    if (!(std::abs(x) < 704)) return exp_log::ExpBeyondNormal(x);
    const exp_log::PowerOfTwo* power;
    const exp_log::ReducedExp reduced = exp_log::ReduceExp(x, power);
    // The bits of k above the table's index add to the exponent of hi.
    const auto scale =
        std::bit_cast<double>(std::bit_cast<std::int64_t>(power->hi) +
                              (reduced.k >> exp_log::kTableBits) * (std::int64_t{1} << 52));
    return std::fma(scale, reduced.rest, scale);
}

[[gnu::always_inline]] inline double Log(double x) {
    if constexpr (!exp_log::kFusedMultiplyAdd) return std::log(x);
    const auto bits = std::bit_cast<std::uint64_t>(x);
    if (!exp_log::IsPositiveNormal(bits)) return exp_log::LogBeyondNormal(x);
    return exp_log::LogOfNormal<false>(bits, 0);
}

/// ln(1 + x), exact to rounding for small x.
[[gnu::always_inline]] inline double Log1p(double x) {
    if constexpr (!exp_log::kFusedMultiplyAdd) return std::log1p(x);
    if (std::abs(x) < 0x1p-8) return std::fma(x * x, exp_log::Log1pSeries(x), x);
    // 1 + x = u + tail exactly, with the larger of the two added first.
    const double u = 1 + x;
    const double tail = std::abs(x) < 1 ? (1 - u) + x : (x - u) + 1;
    const auto bits = std::bit_cast<std::uint64_t>(u);
    if (!exp_log::IsPositiveNormal(bits)) return exp_log::LogBeyondNormal(u);
    return exp_log::LogOfNormal<true>(bits, tail);
}

template <std::floating_point T>
T Exp(T x) {
    return std::exp(x);
}

template <std::floating_point T>
T Log(T x) {
    return std::log(x);
}

template <std::floating_point T>
T Log1p(T x) {
    return std::log1p(x);
}

}  // namespace vorna
