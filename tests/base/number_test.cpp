/*
 * Checks how numbers with scale letters and units are read and written. Parsing is compared
 * exactly with the nearest double, except for one unit conversion. Formatting is compared as text,
 * with attention to rounding, signs of zero and the choice of letter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/number_format.h"
#include "base/number_parse.h"

namespace vorna {
namespace {

constexpr Notation kPlain{.accept3k4 = false, .greekMu = false};

TEST(Numbers, SuffixesGiveTheNearestDouble) {
    // M means milli whatever its case, and MEG is a million. In "4R7" the letter stands for the
    // decimal point. An exponent without digits is ignored, and text without a number gives 0. The
    // micro sign is accepted as one byte or in UTF-8.
    const std::pair<std::string_view, double> kCases[] = {
        {"100n", 1e-7},        {" -2.5MEG", -2.5e6}, {"1M", 1e-3},    {"10uF", 1e-5},
        {"1\xB5", 1e-6},       {"1\xC2\xB5", 1e-6},  {"+.5e1k", 5e3}, {"3k4", 3400},
        {"4R7", 4.7},          {"5%", 0.05},         {"2e", 2},       {"1e999", HUGE_VAL},
        {"1e-99999999999", 0}, {"inf", 0},           {"", 0}};
    for (const auto& [text, value] : kCases)
        EXPECT_EQ(ParseValueWithSuffix(text, {}), value) << text;
    EXPECT_DOUBLE_EQ(ParseValueWithSuffix("2mil", {}), 50.8e-6);
    // With this notation off, the digits behind the letter are dropped.
    EXPECT_EQ(ParseValueWithSuffix("3k4", kPlain), 3000);
    // Here case decides: M is a million and m a thousandth.
    EXPECT_EQ(ParseValueCaseSensitive("2MHz"), 2e6);
    EXPECT_EQ(ParseValueCaseSensitive("2ms"), 2e-3);
}

TEST(Numbers, IntegersAreWholeAndInRange) {
    EXPECT_EQ(ParseInteger(" -12 "), -12);
    for (std::string_view bad : {"", "-", "1.5", "+-1", "99999999999"}) {
        EXPECT_EQ(ParseInteger(bad), std::nullopt) << bad;
    }
}

TEST(Numbers, AreWrittenWithTheirScale) {
    EXPECT_EQ(FormatValueWithSuffix(2.5e-3, "A", {}), "2.5mA");
    // The literal is split because F is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(FormatValueWithSuffix(1e-6, "F", {}),
              "1\xB5"
              "F");
    // A negative last argument counts significant digits, so -1234.5 becomes -1.2K; zero or more
    // counts decimals.
    EXPECT_EQ(FormatValueWithSuffix(-1234.5, " ", {}, kAutomaticSuffix, -2), "-1.2K");
    EXPECT_EQ(FormatValueWithSuffix(0, "V", {}, 'm', 1), "0.0mV");
    // -0.0002 mW rounds to zero, which must lose its minus sign; -0.6 mW below rounds to -1 and
    // keeps it.
    EXPECT_EQ(FormatValueWithSuffix(-2e-7, "W", {}, 'm', 0), "0mW");
    EXPECT_EQ(FormatValueWithSuffix(-6e-4, "W", {}, 'm', 0), "-1mW");
    // A value that rounds up to a thousand takes the next letter, unless the letter was given.
    EXPECT_EQ(FormatValueWithSuffix(0.99998, "V", {}, kAutomaticSuffix, -3), "1V");
    EXPECT_EQ(FormatValueWithSuffix(-999.99996e-9, "A", {}, kAutomaticSuffix, -4),
              "-1\xB5"
              "A");
    EXPECT_EQ(FormatValueWithSuffix(999.9996, "Hz", {}, kAutomaticSuffix, 2), "1.00KHz");
    EXPECT_EQ(FormatValueWithSuffix(0.99998, "V", {}, 'm', -3), "1000mV");
    EXPECT_EQ(FormatSpiceValue(2.2e6, kPlain), "2.2Meg");
    EXPECT_EQ(FormatSpiceValueNoMilli(1e-8, kPlain), "0.01u");
    using Pair = std::pair<std::string, std::string>;
    // Both numbers get the digits that the more demanding one needs, so 1e-3 is written 1.0e-3
    // beside 2.5e+4.
    EXPECT_EQ(FormatPairCommonPrecision(1e-3, 2.5e4), Pair("1.0e-3", "2.5e+4"));
    EXPECT_EQ(FormatPairCommonPrecision(1e-16, 1), Pair("1e-16", "1e+0"));
}

}  // namespace
}  // namespace vorna
