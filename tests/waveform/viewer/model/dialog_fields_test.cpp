/*
 * Checks the text rules behind the dialogs: filtering and inserting trace names, checking and
 * converting axis limits, and turning typed FFT numbers into usable settings. The functions work
 * on plain strings and numbers, so no plot or dataset is needed. Limits travel as an
 * AxisLimitTexts that the changing functions edit in place, while the checking functions return a
 * message for a refusal and nothing for acceptance.
 */
#include <gtest/gtest.h>

#include "base/number_parse.h"
#include "waveform/viewer/model/dialogs/fft_fields.h"
#include "waveform/viewer/model/dialogs/limit_fields.h"
#include "waveform/viewer/model/dialogs/trace_filter.h"

namespace vorna {
namespace {

TEST(TraceFilter, MatchesAnywhereIgnoringCaseWithoutTryingAgain) {
    const struct {
        const char* filter;
        const char* name;
        bool matches;
    } cases[] = {
        {"", "V(out)", true},
        {"*", "V(out)", true},
        {"  *  ", "I(R1)", true},
        {"v(out", "V(out2)", true},
        {"i(", "I(R1)", true},
        {"i(", "Ix(M1:D)", false},
        {"?(n*)", "V(nx)", true},
        {"?(n*)", "V(out)", false},
        {"v?o", "V(out)", true},
        // The first v is followed by "ab", and the later "v1o" is not looked at.
        {"v?o", "Vab(v1o)", false},
        {"out*", "V(out)", true},
        {"*)", "V(out)", true},
        {"?", "", false},
        {"V(??", "V(a", false},
        {"V(??", "V(ab", true},
    };
    for (const auto& test : cases) {
        // The trace puts the filter and the name into a failure message, which would otherwise
        // show only two booleans.
        SCOPED_TRACE(std::string(test.filter) + " on " + test.name);
        EXPECT_EQ(MatchesTraceFilter(test.name, test.filter), test.matches);
    }
}

TEST(TraceFilter, TypedExpressionsLoseTheirBlanksAndNamesAreAppended) {
    EXPECT_EQ(RemoveAllBlanks(" V(a) + V(b) "), "V(a)+V(b)");
    // This function removes spaces but keeps the tab, while the next one removes both.
    EXPECT_EQ(RemoveAllBlanks("V(a)\t+ 1"), "V(a)\t+1");
    EXPECT_EQ(StripBlanksAndTabs(" V( out ) +\t1 "), "V(out)+1");

    InsertedName typed{"", 0};
    for (const char* name : {"V(a)", "V(b)", "I(R1)"}) {
        // A selection of 0 to 0 appends the name at the end instead of putting it in front. A
        // blank separates it from text already there, and none is added to an empty text.
        typed = InsertTraceName(typed.text, 0, 0, name);
    }
    EXPECT_EQ(typed.text, "V(a) V(b) I(R1)");
    // Characters 5 up to but not including 9 are the "V(b)" that is replaced. The caret ends up
    // behind the new name, at 5 + 4 = 9.
    const InsertedName replaced = InsertTraceName("V(a)+V(b)", 5, 9, "V(c)");
    EXPECT_EQ(replaced.text, "V(a)+V(c)");
    EXPECT_EQ(replaced.caret, 9u);
}

AxisLimitTexts Limits(std::string low, std::string high, std::string tick,
                      AxisMode mode = AxisMode::Linear) {
    return {std::move(low), std::move(high), std::move(tick), mode};
}

TEST(LimitFields, ALogarithmicAxisHasATickOnlyUnderOneAndAHalfDecades) {
    // From 1 to 100 is two decades, too wide for a tick, so the rule clears the tick and returns
    // false.
    AxisLimitTexts wide = Limits("1", "100", "10", AxisMode::Logarithmic);
    EXPECT_FALSE(ApplyTickRule(wide, {}));
    EXPECT_EQ(wide.tick, kNotApplicable);

    // From 1 to 20 is log10(20) = 1.3 decades, which is below the limit of 1.5.
    wide.high = "20";  // Narrowed by typing: a tick is proposed at once.
    EXPECT_TRUE(ApplyTickRule(wide, {}));
    EXPECT_EQ(wide.tick, "2");

    AxisLimitTexts linear = Limits("0", "1K", "100");
    EXPECT_TRUE(ApplyTickRule(linear, {}));
    EXPECT_EQ(linear.tick, "100");
}

TEST(LimitFields, ScalesRoundTheTypedLimits) {
    AxisLimitTexts limits = Limits("1", "1000", kNotApplicable.data(), AxisMode::Logarithmic);
    // A linear scale over 999 gets a tick of 100, and rounding outwards to its multiples gives 0
    // and 1000.
    ChangeLimitMode(limits, AxisMode::Linear, {});
    EXPECT_EQ(limits.low, "0");
    EXPECT_EQ(limits.high, "1K");
    EXPECT_EQ(limits.tick, "100");

    limits = Limits("0.001", "1", "0.1");
    ChangeLimitMode(limits, AxisMode::Decibel, {});
    EXPECT_EQ(limits.low, "-60dB");
    EXPECT_EQ(limits.high, "0dB");
    const AxisLimitTexts decibels = limits;
    // Changing to the mode already set must leave the texts alone, or decibels would be converted
    // a second time.
    ChangeLimitMode(limits, AxisMode::Decibel, {});
    EXPECT_EQ(limits, decibels);
    ChangeLimitMode(limits, AxisMode::Logarithmic, {});
    // The texts are compared by value because their spelling is not the point: -60 dB is
    // 10^(-60/20) = 0.001.
    EXPECT_EQ(ParseValueCaseSensitive(limits.low), 1e-3);
    EXPECT_EQ(ParseValueCaseSensitive(limits.high), 1);

    limits = Limits("0", "1", "0.1");
    ChangeLimitMode(limits, AxisMode::Decibel, {});
    // Zero has no logarithm, so the lower limit is replaced by a finite floor of -500 dB.
    EXPECT_EQ(limits.low, "-500dB");
}

TEST(LimitFields, RefusalsNameTheFaultyLimit) {
    using enum AxisMode;
    EXPECT_EQ(
        CheckVerticalLimits(Limits("0", "1", "", Logarithmic)),
        "Bad range entered for logarithmic plot: Range bottom, 0, must be greater than zero.");
    EXPECT_EQ(CheckVerticalLimits(Limits("1", "1", "")),
              "Bad range entered: Range top, 1, must be larger than the bottom, 1");
    // These limits break two rules, since the top is negative and also below the bottom. The
    // message about the logarithm comes first.
    EXPECT_EQ(CheckVerticalLimits(Limits("1", "-2", "", Logarithmic), RangeWording::Vertical),
              "Bad vertical range entered for logarithmic plot: Range top, -2, must be greater "
              "than zero.");
    // The case of the suffix counts: 1m is 0.001 and 1M is 1000000. Read without regard to case,
    // the two would be equal and refused.
    EXPECT_FALSE(CheckVerticalLimits(Limits("1m", "1M", "", Logarithmic)));

    // A magnitude may start at zero, unlike a logarithmic range.
    EXPECT_FALSE(CheckMagnitudeLimits(Limits("0", "1", "")));
    EXPECT_EQ(CheckMagnitudeLimits(Limits("-1", "1", "")),
              "Bad range entered for magnitude: Range bottom, -1, must be greater than or equal to "
              "zero.");

    // The third argument is the direction of the sweep: 1 wants the right value to be greater, -1
    // wants the left one. The wording changes only the text of the message.
    EXPECT_EQ(CheckHorizontalDirection(Limits("5", "1", ""), 1, DirectionWording::Entered),
              "Bad range entered.\n   The right value must be greater than the left.");
    EXPECT_EQ(CheckHorizontalDirection(Limits("1", "5", ""), -1, DirectionWording::Horizontal),
              "Bad range set for horizontal axis.\n   The left value must be greater than the "
              "right.");
    EXPECT_FALSE(CheckHorizontalDirection(Limits("5", "1", ""), -1, DirectionWording::Entered));
    EXPECT_EQ(CheckRightAxisRange(Limits("90", "90", ""), DirectionWording::Horizontal),
              "Bad range set for right vertical axis. The top value must be greater than the "
              "bottom.");
}

TEST(LimitFields, HorizontalLimitsStayWithinTheData) {
    const DataRangeTexts data{"0s", "5ms"};
    AxisLimitTexts limits = Limits("-1ms", "7ms", "1ms");
    // A limit outside the data is replaced by the data's own text, so "-1ms" becomes "0s" with its
    // unit.
    ClampLimitsToData(limits, data, 1, false);
    EXPECT_EQ(limits.low, "0s");
    EXPECT_EQ(limits.high, "5ms");

    AxisLimitTexts nyquist = Limits("-1ms", "7ms", "1ms");
    // With the last argument true, limits on rising data stay as typed. The falling sweep below is
    // clamped in spite of it.
    ClampLimitsToData(nyquist, data, 1, true);
    EXPECT_EQ(nyquist.low, "-1ms");

    // A falling sweep from 5 V down to 0 V.
    AxisLimitTexts falling = Limits("6", "-1", "1");
    ClampLimitsToData(falling, {"5V", "0V"}, -1, true);
    EXPECT_EQ(falling.low, "5V");
    EXPECT_EQ(falling.high, "0V");

    // Only a range that misses the data altogether is refused. The message gives both numbers in
    // base units, so 6ms appears as 0.006.
    EXPECT_EQ(CheckLimitsMeetData(Limits("6ms", "8ms", ""), data, 1),
              "Left plot limit, 0.006, specified after the end of plot data, 0.005");
    EXPECT_EQ(CheckLimitsMeetData(Limits("-3ms", "-1ms", ""), data, 1),
              "Right plot limit, -0.001, specified before the beginning of plot data, 0");
    EXPECT_FALSE(CheckLimitsMeetData(Limits("1ms", "2ms", ""), data, 1));
}

TEST(FftFields, TypedCountsBecomePowersOfTwoAndOddPointCounts) {
    // A count goes to the nearest power of two, without its sign: 3000 is 952 above 2048 and 1096
    // below 4096, so the exponent is 11. The exponent is held between 8 and 24, which is why 24
    // samples become 256.
    for (const auto& [typed, exponent] : {std::pair{1000.0, 10},
                                          {3000, 11},
                                          {-3000, 11},
                                          {3072, 11},  // Halfway: the lower one.
                                          {24, 8},
                                          {1e9, 24},
                                          {16384, 14}}) {
        EXPECT_EQ(SamplesExponentFor(typed), exponent) << typed;
    }
    // A smoothing of n passes stands for 2n + 1 points, so 6 and 7 both give 3 and a single point
    // gives none. The passes stop at 50.
    EXPECT_EQ(SmoothingPassesFor(6), 3);
    EXPECT_EQ(SmoothingPassesFor(7), 3);
    EXPECT_EQ(SmoothingPassesFor(1), 0);
    EXPECT_EQ(SmoothingPassesFor(500), 50);
    EXPECT_EQ(ClampKaiserBeta(0), 1);
    EXPECT_EQ(ClampKaiserBeta(2000), 1000);
}

}  // namespace
}  // namespace vorna
