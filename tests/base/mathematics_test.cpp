/*
 * Pins down the numerical helpers: the order a sort gives to ties, the scaling of the Fourier
 * transform, group delay across phase jumps, and derivatives carried by dual numbers. Derivatives
 * are checked in three ways, against difference quotients, against direct evaluation of composed
 * functions, and against dual numbers of a single variable. Tolerances are used where rounding may
 * differ; a comparison without one means that the bits must agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "base/dual.h"
#include "base/fft.h"
#include "base/sort.h"

namespace vorna {
namespace {

using std::numbers::pi;

TEST(SortArray, SortsAndOrdersTiesAlikeEverywhere) {
    std::vector<std::string> words = {"d", "a", "e", "c", "b", "a"};
    SortArray(words, [](const std::string& a, const std::string& b) { return a.compare(b); });
    EXPECT_EQ(words, (std::vector<std::string>{"a", "a", "b", "c", "d", "e"}));

    std::string ties = "abcde";
    SortArray(ties, [](char, char) { return 0; });
    // The sort isn't stable: with all elements equal, "a" moves to the end. The exact order is
    // fixed here so that it can't vary between platforms.
    EXPECT_EQ(ties, "bcdea");

    // Two elements are compared once, the first against the second, and swap unless it is less.
    for (const std::string start : {"", "a", "ab", "ba"}) {
        std::string letters = start;
        std::string compared;
        SortArray(letters, [&](char a, char b) {
            compared += {a, b};
            // The result is negative just when the first argument is 'a'. For "ab" that is so and
            // the pair stays; for "ba" the result is 0 and the pair is swapped, so both end as
            // "ab".
            return a == 'a' ? -1 : 0;
        });
        EXPECT_EQ(compared, start.size() == 2 ? start : "");
        EXPECT_EQ(letters, start.size() == 2 ? "ab" : start);
    }
}

TEST(Fft, FindsAToneAndInvertsExactly) {
    std::vector<ComplexValue> tone(16);
    // Three turns in 16 samples put the whole tone into bin 3. The forward transform doesn't
    // scale, so that bin holds 16, and the inverse has to divide by 16 to restore the samples.
    for (int i = 0; i < 16; ++i) tone[i] = std::polar(1.0, 2 * pi * 3 * i / 16);
    std::vector<ComplexValue> data = tone;
    ComplexFft(data, FftDirection::Forward);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(std::abs(data[k]), k == 3 ? 16 : 0, 1e-12);
    ComplexFft(data, FftDirection::Inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(std::abs(data[i] - tone[i]), 0, 1e-12);
}

TEST(Fft, GroupDelayIgnoresPhaseWrapping) {
    // The phase step is first reduced by the nearest multiple of pi, not of 2 pi: 4 becomes 4 - pi
    // = 0.86, and 1000 becomes 1000 - 318 pi = 0.97. The delay is minus that step over 2 pi times
    // the frequency step. Equal frequencies give 0 instead of a division by zero.
    const struct {
        double phase1, phase2, f1, f2, delay;
    } kCases[] = {
        {-3, 3, 0, 1, (2 * pi - 6) / (2 * pi)},
        {0, 4, 0, 2, -(4 - pi) / (4 * pi)},
        {0, -7, 1, 2, (7 - 2 * pi) / (2 * pi)},
        {0, 1000, 0, 1, -(1000 - 318 * pi) / (2 * pi)},
        {1, 2, 5, 5, 0},
    };
    for (const auto& [phase1, phase2, f1, f2, delay] : kCases) {
        EXPECT_NEAR(GroupDelay(phase1, phase2, f1, f2), delay, 1e-12) << phase2;
    }
}

TEST(Dual, PartialsAreTheSlopesOfEveryOperation) {
    // The function is generic because it is called with dual numbers and with plain doubles. The
    // using declaration supplies abs and max for doubles, while those for dual numbers can be
    // found through their arguments.
    const auto f = [](auto x, auto y) {
        using std::abs, std::max;
        return (1 - x * y) / (2 + y) + sqrt(x) * exp(-y) + pow(x, 1.5) + pow(2, y) + pow(x, y) +
               3 / x + log(x) * tanh(y) + atan(x - y) + log1p(y) * expm1(x) + cbrt(x) / 4 +
               sin(x) * cos(y) + sinh(x) / cosh(y) + abs(y - x) + max(x, y);
    };
    // At (1.3, 0.4) the kinks of abs(y - x) and max(x, y), which lie where x = y, are 0.9 away, so
    // a step this small doesn't cross them and the difference quotients are valid.
    constexpr double kStep = 1e-6;
    const auto [x, y] = Dual<2>::Variables({1.3, 0.4});
    const Dual<2> result = f(x, y);
    EXPECT_NEAR(result.value, f(1.3, 0.4), 1e-12);
    EXPECT_NEAR(result.partials[0], (f(1.3 + kStep, 0.4) - f(1.3 - kStep, 0.4)) / (2 * kStep),
                1e-7);
    EXPECT_NEAR(result.partials[1], (f(1.3, 0.4 + kStep) - f(1.3, 0.4 - kStep)) / (2 * kStep),
                1e-7);
}

TEST(Dual, ComposedFunctionsHaveTheSlopesOfTheirDirectEvaluation) {
    const auto one = [](const auto& x) { return exp(-x) * sqrt(1 + x * x) / (2 + x); };
    const auto two = [](const auto& x, const auto& y) { return log(x * y + 3) * pow(x, 1.5) / y; };
    const auto [a, b, c] = Dual<3>::Variables({0.7, -0.2, 1.9});
    // The point gives u = 1.76 and -v = 2.91, so the logarithm and the power of 1.5 get positive
    // arguments.
    const Dual<3> u = a * b + c;
    const Dual<3> v = a - c * c;
    const Dual<3> direct[] = {one(u), two(u, -v)};
    const Dual<3> composed[] = {Compose(one, u), Compose(two, u, -v)};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(composed[k].value, direct[k].value);
        for (int i = 0; i < 3; ++i) {
            // The chain rule may add the same products in another order, so the partials are
            // allowed a relative error, unlike the values above.
            EXPECT_NEAR(composed[k].partials[i], direct[k].partials[i],
                        1e-14 * std::abs(direct[k].partials[i]));
        }
    }
}

/// Runs one chain of operations on N variables, once as a dual number of all of them and once for
/// each as a dual number of it alone: every partial must come out the same to the bit, whatever the
/// number of variables and however their partials are laid out in registers.
template <std::size_t N>
void ExpectEveryPartialAsOfItsVariableAlone() {
    const auto f = [](const auto& x) {
        auto y = x[0] * 0.8;
        for (std::size_t i = 1; i < N; ++i) y = y * x[i] / (1 + exp(-x[i - 1])) + sqrt(abs(y));
        return log1p(y * y) - pow(y, 1.5) / x[N - 1] + 2 / (3 - y);
    };
    std::array<double, N> values;
    for (std::size_t i = 0; i < N; ++i) values[i] = 0.3 + 0.2 * static_cast<double>(i);
    const Dual<N> all = f(Dual<N>::Variables(values));
    for (std::size_t i = 0; i < N; ++i) {
        std::array<Dual<1>, N> alone;
        // The other variables enter as constants, with a partial of zero, so the single partial of
        // the result is the slope along variable i.
        for (std::size_t j = 0; j < N; ++j)
            alone[j] = j == i ? Dual<1>::Variable(values[j], 0) : values[j];
        const Dual<1> one = f(alone);
        EXPECT_EQ(all.value, one.value);
        EXPECT_EQ(all.partials[i], one.partials[0]) << "N = " << N << ", variable " << i;
    }
}

TEST(Dual, EveryPartialRoundsAsADualNumberOfItsVariableAlone) {
    // Two and four partials fill registers of two or four doubles evenly, while three, five and
    // nine leave a remainder.
    ExpectEveryPartialAsOfItsVariableAlone<2>();
    ExpectEveryPartialAsOfItsVariableAlone<3>();
    ExpectEveryPartialAsOfItsVariableAlone<4>();
    ExpectEveryPartialAsOfItsVariableAlone<5>();
    ExpectEveryPartialAsOfItsVariableAlone<9>();
}

}  // namespace
}  // namespace vorna
