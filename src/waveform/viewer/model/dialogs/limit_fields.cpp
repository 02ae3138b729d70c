/*
 * Works on axis limits as the texts that the user typed: functions parse them afresh, then rewrite
 * them in place or return a message that refuses them, where no message means acceptance. The mode
 * stored with the texts decides how they are read, so leaving decibels goes through linear values.
 * Direction is 1 for a rising axis, -1 for a falling one and 0 for neither; 0 turns off the
 * horizontal checks and the clamping that take it.
 */
#include "waveform/viewer/model/dialogs/limit_fields.h"

#include <fmt/printf.h>

#include "base/number_parse.h"
#include "base/numeric.h"
#include "waveform/viewer/model/plot_model.h"
#include "waveform/viewer/model/scales/nice_range.h"

namespace vorna {
namespace {

// Zero and negative values have no logarithm, so a conversion to decibels raises them to this
// first.
constexpr double kSmallestDecibelMagnitude = 1e-25;

double Read(std::string_view text) {
    return ParseValueCaseSensitive(text);
}

std::string Plain(double value, Notation notation, std::string_view unit = " ") {
    return FormatValueWithSuffix(value, unit, notation);
}

// Rounding may change the limits along with the tick, so the texts are written after it.
void WriteLinear(AxisLimitTexts& limits, double low, double high, Notation notation,
                 std::string_view unit = " ") {
    double tick = 0;
    NiceLinearRange(low, high, tick);
    limits.low = Plain(low, notation, unit);
    limits.high = Plain(high, notation, unit);
    limits.tick = Plain(tick, notation, unit);
}

void WriteLogarithmic(AxisLimitTexts& limits, double low, double high, Notation notation) {
    double tick = 0;
    // The two limits are written to a common precision; a range without a tick gets the
    // not-applicable text.
    const bool hasTick = NiceLogRange(low, high, tick);
    std::tie(limits.low, limits.high) = FormatPairCommonPrecision(low, high);
    limits.tick = hasTick ? Plain(tick, notation) : std::string(kNotApplicable);
}

}  // namespace

int LimitDirection(std::string_view first, std::string_view second) {
    const double a = Read(first);
    const double b = Read(second);
    // Equal values give 0, and so would NaN on either side, as both comparisons fail.
    return b > a ? 1 : b < a ? -1 : 0;
}

bool ApplyTickRule(AxisLimitTexts& limits, Notation notation) {
    const double low = Read(limits.low);
    const double high = Read(limits.high);
    if (limits.mode == AxisMode::Logarithmic && !SpansUnderDecades(low, high)) {
        limits.tick = kNotApplicable;
        return false;
    }
    // A tick that is already there stays; only the not-applicable text is replaced.
    if (limits.tick == kNotApplicable) {
        // The copies take any rounding, so proposing a tick leaves the typed limits alone.
        double lowCopy = low;
        double highCopy = high;
        double tick = 0;
        NiceLogRange(lowCopy, highCopy, tick);
        limits.tick = Plain(tick, notation);
    }
    return true;
}

void ChangeLimitMode(AxisLimitTexts& limits, AxisMode mode, Notation notation) {
    double low = Read(limits.low);
    double high = Read(limits.high);
    if (mode == AxisMode::Decibel) {
        // The texts are already in decibels, and converting again would take the logarithm of
        // decibels.
        if (limits.mode == AxisMode::Decibel) return;
        const auto decibels = [](double x) {
            return DecibelsOf(std::max(x, kSmallestDecibelMagnitude));
        };
        WriteLinear(limits, decibels(low), decibels(high), notation, "dB");
        limits.mode = mode;
        return;
    }
    // This tests the old mode, so it must come before the new one is stored.
    if (limits.mode == AxisMode::Decibel) {
        low = FromDecibels(low);
        high = FromDecibels(high);
    }
    limits.mode = mode;
    if (mode == AxisMode::Logarithmic) return WriteLogarithmic(limits, low, high, notation);
    WriteLinear(limits, low, high, notation);
}

std::optional<std::string> CheckVerticalLimits(const AxisLimitTexts& limits, RangeWording wording) {
    const bool vertical = wording == RangeWording::Vertical;
    // Both signs are checked before the order, so limits of -1 and -5 are refused for the sign of
    // the bottom, not for being reversed.
    if (limits.mode == AxisMode::Logarithmic) {
        if (Read(limits.low) <= 0) {
            return fmt::sprintf(vertical ? "Bad vertical range entered for logarithmic plot: "
                                           "Range bottom, %s, must be greater than zero."
                                         : "Bad range entered for logarithmic plot: Range "
                                           "bottom, %s, must be greater than zero.",
                                limits.low);
        }
        if (Read(limits.high) <= 0) {
            return fmt::sprintf(vertical ? "Bad vertical range entered for logarithmic plot: "
                                           "Range top, %s, must be greater than zero."
                                         : "Bad range entered for logarithmic plot: Range top, "
                                           "%s, must be greater than zero.",
                                limits.high);
        }
    }
    // Equal limits are refused too.
    if (Read(limits.low) >= Read(limits.high)) {
        return fmt::sprintf(vertical ? "Bad vertical range entered: Range top, %s, must be "
                                       "larger than the bottom, %s"
                                     : "Bad range entered: Range top, %s, must be larger than "
                                       "the bottom, %s",
                            limits.high, limits.low);
    }
    return std::nullopt;
}

std::optional<std::string> CheckMagnitudeLimits(const AxisLimitTexts& limits) {
    if (Read(limits.low) < 0) {
        return fmt::sprintf(
            "Bad range entered for magnitude: Range bottom, %s, must be greater than or equal "
            "to zero.",
            limits.low);
    }
    // Tested before the order, so 0 to 0 is refused for its top.
    if (Read(limits.high) <= 0) {
        return fmt::sprintf(
            "Bad range entered for magnitude: Range top, %s, must be greater than zero.",
            limits.high);
    }
    // In logarithmic mode this still refuses a bottom of 0, which passed above.
    return CheckVerticalLimits(limits);
}

std::optional<std::string> CheckHorizontalLogLimits(const AxisLimitTexts& limits) {
    if (limits.mode != AxisMode::Logarithmic) return std::nullopt;
    if (Read(limits.low) <= 0) {
        return fmt::sprintf(
            "Bad horizontal range entered for logarithmic plot: Range left, %s, must be "
            "greater than zero.",
            limits.low);
    }
    if (Read(limits.high) <= 0) {
        return fmt::sprintf(
            "Bad horizontal range entered for logarithmic plot: Range bottom, %s, must be "
            "greater than zero.",
            limits.high);
    }
    return std::nullopt;
}

std::optional<std::string> CheckHorizontalDirection(const AxisLimitTexts& limits, int direction,
                                                    DirectionWording wording) {
    // Equal limits read as 0 and so fail either direction, with the same message as a reversed
    // range.
    if (direction == 0 || LimitDirection(limits.low, limits.high) == direction) {
        return std::nullopt;
    }
    const char* reason = direction == 1 ? "The right value must be greater than the left."
                                        : "The left value must be greater than the right.";
    return fmt::sprintf(wording == DirectionWording::Entered
                            ? "Bad range entered.\n   %s"
                            : "Bad range set for horizontal axis.\n   %s",
                        reason);
}

std::optional<std::string> CheckRightAxisRange(const AxisLimitTexts& limits,
                                               DirectionWording wording) {
    // This axis must rise whatever it did before, so equal and reversed limits are both refused.
    if (LimitDirection(limits.low, limits.high) == 1) return std::nullopt;
    return fmt::sprintf(wording == DirectionWording::Entered
                            ? "Bad range entered.\n   %s"
                            : "Bad range set for right vertical axis. %s",
                        "The top value must be greater than the bottom.");
}

std::optional<std::string> CheckLimitsMeetData(const AxisLimitTexts& limits,
                                               const DataRangeTexts& data, int direction) {
    const double left = Read(limits.low);
    const double right = Read(limits.high);
    const double begin = Read(data.begin);
    const double end = Read(data.end);
    // On a falling axis the comparisons turn round: with data from 10 to 1, a left limit of 0.5
    // lies past the end. A limit equal to the data's end still meets it.
    const bool leftBeyond = direction == 1 ? end < left : end > left;
    const bool rightBefore = direction == 1 ? begin > right : begin < right;
    // For direction 0 the falling comparisons ran above, but their results are ignored.
    if (direction != 0 && leftBeyond) {
        return fmt::sprintf("Left plot limit, %g, specified after the end of plot data, %g", left,
                            end);
    }
    if (direction != 0 && rightBefore) {
        return fmt::sprintf("Right plot limit, %g, specified before the beginning of plot data, %g",
                            right, begin);
    }
    return std::nullopt;
}

void ClampLimitsToData(AxisLimitTexts& limits, const DataRangeTexts& data, int direction,
                       bool isNyquist) {
    const double left = Read(limits.low);
    const double right = Read(limits.high);
    const double begin = Read(data.begin);
    const double end = Read(data.end);
    // With data from 0 to 10, limits of -5 and 20 take over the data's own texts; limits inside
    // the data keep what the user typed.
    if (direction == 1 && !isNyquist) {
        if (left < begin) limits.low = data.begin;
        if (right > end) limits.high = data.end;
    } else if (direction == -1) {
        // A falling axis has its largest value on the left, so the comparisons are reversed.
        if (left > begin) limits.low = data.begin;
        if (right < end) limits.high = data.end;
    }
}

}  // namespace vorna
