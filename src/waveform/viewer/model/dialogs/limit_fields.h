/// The rules of the fields in which the user types axis limits: how they propose a tick, how they
/// change between linear, logarithmic and decibel scales, and what they refuse. Texts are read with
/// "M" as mega and "m" as milli.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/notation.h"
#include "waveform/viewer/model/commands/axis_commands.h"

namespace vorna {

/// 1 when the second text reads larger than the first, -1 when smaller, 0 when equal.
int LimitDirection(std::string_view first, std::string_view second);

/// Over more than one and a half decades a logarithmic axis has no tick: the tick reads "-- N/A--".
/// Otherwise one is proposed where there is none. Returns whether a tick can be typed.
bool ApplyTickRule(AxisLimitTexts& limits, Notation notation);

/// Rounds the typed limits to the new scale. Decibel limits are read and written in decibels;
/// choosing decibels again changes nothing.
void ChangeLimitMode(AxisLimitTexts& limits, AxisMode mode, Notation notation);

/// How a vertical range is refused: "Bad range entered ...", or as the small limits dialog says it,
/// "Bad vertical range entered ...".
enum class RangeWording { Plain, Vertical };

/// A logarithmic axis must be positive, and the top above the bottom. Nothing when it is good.
std::optional<std::string> CheckVerticalLimits(const AxisLimitTexts& limits,
                                               RangeWording wording = RangeWording::Plain);

/// A linear magnitude axis starts at 0 or above.
std::optional<std::string> CheckMagnitudeLimits(const AxisLimitTexts& limits);

/// A logarithmic horizontal axis of the small limits dialog must be positive.
std::optional<std::string> CheckHorizontalLogLimits(const AxisLimitTexts& limits);

/// How a range that has turned round is refused.
enum class DirectionWording { Entered, Horizontal };

/// The horizontal axis keeps the direction that it had when the dialog opened.
std::optional<std::string> CheckHorizontalDirection(const AxisLimitTexts& limits, int direction,
                                                    DirectionWording wording);

/// For a right vertical axis: "Bad range set for right vertical axis." or "Bad range entered.".
std::optional<std::string> CheckRightAxisRange(const AxisLimitTexts& limits,
                                               DirectionWording wording);

/// The abscissae of the data, from the left end to the right, as texts in the axis unit.
struct DataRangeTexts {
    std::string begin;
    std::string end;
};

/// Refuses limits that leave the data altogether, as the horizontal axis dialog does.
std::optional<std::string> CheckLimitsMeetData(const AxisLimitTexts& limits,
                                               const DataRangeTexts& data, int direction);

/// Moves limits beyond the data to its ends. A rising axis keeps them in a Nyquist pane.
void ClampLimitsToData(AxisLimitTexts& limits, const DataRangeTexts& data, int direction,
                       bool isNyquist);

}  // namespace vorna
