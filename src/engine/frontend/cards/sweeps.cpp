/*
 * Turns the range words of a card into the list of values to visit. Linear and logarithmic ranges
 * both work out how many steps lie between start and stop, and `Walk` makes each point from its
 * step number, so rounding errors don't build up. The third number of a value sweep is a step or a
 * density, whereas a linear frequency sweep gives its total number of points.
 */
#include "engine/frontend/cards/sweeps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frontend/parameter_cursor.h"

namespace vorna {
namespace {

using enum SweepKind;

constexpr double kMaxPoints = 1e7;
constexpr double kDefaultIntervals = 100;
constexpr double kDefaultPointsPerRatio = 10;
/// A point this many steps or less from the stop value, or from 0, is that value.
constexpr double kRoundingSlack = 1e-7;

/// The points at 0, 1, 2 ... steps, up to the stop value, which lies `steps` steps away.
template <class PointAt>
std::vector<double> Walk(const ParameterCursor& cursor, double steps, double stop, PointAt point) {
    // Written as a negation so that NaN fails too.
    if (!(steps < kMaxPoints)) cursor.Fail("The sweep has too many points");
    std::vector<double> values;
    // From 0 to 1 by 0.3 there are 3.33 steps, which gives 0, 0.3, 0.6 and 0.9 without the stop.
    // By 0.1, step 10 gives the stop value itself, even if the division came out slightly below
    // 10.
    for (int step = 0; step <= steps + kRoundingSlack; ++step) {
        values.push_back(step > 0 && steps - step < kRoundingSlack ? stop : point(step));
    }
    return values;
}

std::vector<double> Linear(const ParameterCursor& cursor, double start, double stop, double step) {
    // Equal ends must be caught before the zero check, because their default step is zero.
    if (start == stop) return {start};
    if (step == 0) cursor.Fail("The step of a sweep must not be zero");
    // Only the size of the step counts: from 5 down to 0, a step of 1 becomes -1.
    step = std::copysign(step, stop - start);
    return Walk(cursor, (stop - start) / step, stop, [=](int index) {
        const double value = start + index * step;
        // From -0.3 by 0.1, the sum at index 3 is about 5.6e-17 instead of 0.
        return index > 0 && std::abs(value / step) < kRoundingSlack ? 0 : value;
    });
}

std::vector<double> Logarithmic(const ParameterCursor& cursor, SweepKind kind, double start,
                                double stop, double pointsPerRatio) {
    if (pointsPerRatio <= 0) cursor.Fail("The number of points must be positive");
    if (start == 0 || stop / start <= 0) cursor.Fail("A logarithmic sweep can't reach zero");
    const double base = kind == kOctave ? 2 : 10;
    // Negative when the sweep moves towards zero, and the sign goes back into the exponent below.
    // From 100 to 1 at one point per decade this is -2, and the points are 100, 10 and 1.
    const double steps = pointsPerRatio * std::log(stop / start) / std::log(base);
    return Walk(cursor, std::abs(steps), stop, [=](int index) {
        return start * std::pow(base, std::copysign(index, steps) / pointsPerRatio);
    });
}

Sweep ReadList(ParameterCursor& cursor) {
    Sweep sweep{kList, cursor.Vector()};
    if (sweep.values.empty()) cursor.Fail("Missing values after \"list\"");
    return sweep;
}

Sweep ReadFrequencyRange(ParameterCursor& cursor, SweepKind kind) {
    const int points = cursor.Integer();
    const double start = cursor.Number();
    const double stop = cursor.Number();
    if (points < 1) cursor.Fail("The number of points must be positive");
    if (stop < start) cursor.Fail("The stop frequency is below the start frequency");
    if (kind == kLinear) {
        // The count includes both ends, so 5 points from 0 to 100 lie 25 apart. A single point
        // would divide by zero.
        if (points == 1) return {kind, {start}};
        return {kind, Linear(cursor, start, stop, (stop - start) / (points - 1))};
    }
    Sweep sweep{kind, Logarithmic(cursor, kind, start, stop, points)};
    // `Walk` leaves out a stop that is not a whole number of steps away. At one point per decade
    // from 1 to 50 it gives 1 and 10, and 50 is added here.
    if (sweep.values.back() < stop) sweep.values.push_back(stop);
    return sweep;
}

}  // namespace

std::optional<SweepKind> AcceptSweepKind(ParameterCursor& cursor) {
    constexpr std::pair<std::string_view, SweepKind> kKeywords[] = {
        {"lin", kLinear}, {"oct", kOctave}, {"dec", kDecade}, {"list", kList}};
    for (const auto& [keyword, kind] : kKeywords) {
        if (cursor.Accept(keyword)) return kind;
    }
    return std::nullopt;
}

Sweep ReadValueSweep(ParameterCursor& cursor, std::optional<SweepKind> earlierKind) {
    const SweepKind kind = AcceptSweepKind(cursor).value_or(earlierKind.value_or(kLinear));
    if (kind == kList) return ReadList(cursor);
    const double start = cursor.Number();
    const double stop = cursor.Number();
    if (kind == kLinear) {
        const double step =
            cursor.AtNumber() ? cursor.Number() : (stop - start) / kDefaultIntervals;
        return {kind, Linear(cursor, start, stop, step)};
    }
    const double points = cursor.AtNumber() ? cursor.Number() : kDefaultPointsPerRatio;
    return {kind, Logarithmic(cursor, kind, start, stop, points)};
}

Sweep ReadFrequencySweep(ParameterCursor& cursor) {
    const std::optional<SweepKind> kind = AcceptSweepKind(cursor);
    if (!kind) cursor.Fail("Expected \"oct\", \"dec\", \"lin\" or \"list\"");
    Sweep sweep = *kind == kList ? ReadList(cursor) : ReadFrequencyRange(cursor, *kind);
    // `min` needs at least one value: `ReadList` refuses an empty list, and a range holds at least
    // its start.
    if (std::ranges::min(sweep.values) < 0) cursor.Fail("A frequency must not be negative");
    return sweep;
}

}  // namespace vorna
