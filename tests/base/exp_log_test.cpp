#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "base/exp_log.h"

namespace vorna {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLeast = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

struct Function {
    const char* name;
    double (*fast)(double);
    long double (*reference)(long double);
};

const Function kExp = {"exp", [](double x) { return Exp(x); },
                       [](long double x) { return expl(x); }};
const Function kLog = {"log", [](double x) { return Log(x); },
                       [](long double x) { return logl(x); }};
const Function kLog1p = {"log1p", [](double x) { return Log1p(x); },
                         [](long double x) { return log1pl(x); }};

/// How far y lies from the exact value, in units of the last place of the double nearest to it.
long double UlpsOff(double y, long double exact) {
    const auto nearest = static_cast<double>(exact);
    if (std::isinf(nearest) || std::isinf(y)) return y == nearest ? 0 : kInf;
    // Below the least subnormal the value rounds to zero, whose ilogb is no exponent at all.
    const int exponent = nearest == 0 ? -1074 : std::max(std::ilogb(nearest) - 52, -1074);
    return std::fabs(static_cast<long double>(y) - exact) / std::ldexp(1.0L, exponent);
}

bool SameDouble(double a, double b) {
    return std::isnan(a) ? std::isnan(b)
                         : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(ExpLog, SpecialValuesAreThoseOfTheCLibrary) {
    const struct {
        const Function& function;
        double x;
        double expected;
    } kCases[] = {
        {kExp, 0.0, 1},
        {kExp, -0.0, 1},
        {kExp, 1e-300, 1},
        {kExp, -1e-300, 1},
        {kExp, 1, 0x1.5bf0a8b145769p+1},  // e
        {kExp, kInf, kInf},
        {kExp, -kInf, 0},
        {kExp, kNaN, kNaN},
        {kExp, 709.79, kInf},  // above ln of the largest double, 709.7827
        {kExp, 1e300, kInf},
        {kExp, -745.0, kLeast},  // e^-745 is 0.57 of the least subnormal, 2^-1074 = e^-744.44
        {kExp, -745.2, 0},       // and e^-745.2 below half of it
        {kExp, -1e300, 0},
        {kLog, 1, 0.0},
        {kLog, 2, 0x1.62e42fefa39efp-1},  // ln 2
        {kLog, 0.0, -kInf},
        {kLog, -0.0, -kInf},
        {kLog, -1, kNaN},
        {kLog, -kInf, kNaN},
        {kLog, kInf, kInf},
        {kLog, kNaN, kNaN},
        {kLog, kLeast, -0x1.74385446d71c3p+9},  // -1074 ln 2
        {kLog, kMax, 0x1.62e42fefa39efp+9},     // 1024 ln 2, to within rounding
        {kLog1p, 0.0, 0.0},
        {kLog1p, -0.0, -0.0},
        {kLog1p, kLeast, kLeast},
        {kLog1p, -1e-300, -1e-300},
        {kLog1p, 1, 0x1.62e42fefa39efp-1},
        {kLog1p, -1, -kInf},
        {kLog1p, -2, kNaN},
        {kLog1p, -kInf, kNaN},
        {kLog1p, kInf, kInf},
        {kLog1p, kNaN, kNaN},
        {kLog1p, kMax, 0x1.62e42fefa39efp+9},
    };
    for (const auto& c : kCases) {
        EXPECT_PRED2(SameDouble, c.function.fast(c.x), c.expected)
            << c.function.name << "(" << c.x << ")";
    }
}

/// Arguments drawn at random, uniformly in value or, for a span of many binades, in their bits.
struct Sweep {
    const Function& function;
    double from;
    double to;
    bool byBits;
};

TEST(ExpLog, AreWithinAnUlpEverywhere) {
    const auto bitsOf = [](double x) { return std::bit_cast<std::int64_t>(x); };
    const Sweep kSweeps[] = {
        {kExp, -746, 710, false},                 // the whole range, overflow included
        {kExp, -746, -708, false},                // subnormal results
        {kExp, -1, 1, false},                     // near 1
        {kExp, 1e-300, 1e-3, true},               // hardly above 1
        {kExp, -1e-3, -1e-300, true},             // hardly below 1
        {kLog, kLeast, kMax, true},               // every binade, subnormals included
        {kLog, 0.5, 2, false},                    // ln of order 1
        {kLog, 0.99, 1.01, false},                // small ln
        {kLog, 1 + 0x1p-8, 1 + 0x1.1p-8, false},  // the smallest ln beside the interval about 1
        {kLog, 1 - 0x1.1p-9, 1 - 0x1p-9, false},  // and below it
        {kLog1p, kLeast, kMax, true},             // every positive binade
        {kLog1p, -1, -kLeast, true},              // every negative binade, down to the pole
        {kLog1p, -0.01, 0.01, false},             // near the border of the small series
        {kLog1p, -0.999, 10, false},
    };
    std::mt19937_64 random(20240601);
    for (const Sweep& sweep : kSweeps) {
        long double worst = 0;
        double worstAt = 0;
        for (int i = 0; i < 400'000; ++i) {
            double x;
            if (!sweep.byBits) {
                x = std::uniform_real_distribution<double>(sweep.from, sweep.to)(random);
            } else if (sweep.from > 0) {
                x = std::bit_cast<double>(std::uniform_int_distribution<std::int64_t>(
                    bitsOf(sweep.from), bitsOf(sweep.to))(random));
            } else {
                x = -std::bit_cast<double>(std::uniform_int_distribution<std::int64_t>(
                    bitsOf(-sweep.to), bitsOf(-sweep.from))(random));
            }
            const long double off = UlpsOff(sweep.function.fast(x), sweep.function.reference(x));
            if (!(off <= worst)) {
                worst = off;
                worstAt = x;
            }
        }
        EXPECT_LT(worst, 1) << sweep.function.name << " on [" << sweep.from << ", " << sweep.to
                            << "], at " << std::hexfloat << worstAt;
    }
}

}  // namespace
}  // namespace vorna
