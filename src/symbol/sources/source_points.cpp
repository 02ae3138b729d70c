/*
 * Joins the parameter pairs and extra points of a source into one list, splits such a list again,
 * and sorts it by time. Times stay text throughout; they are parsed only to be compared, so
 * sorting doesn't change their spelling.
 */
#include "symbol/sources/source_points.h"

#include <algorithm>

#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {

std::vector<SourcePoint> ListSourcePoints(const SourceSpec& spec) {
    std::vector<SourcePoint> points;
    for (std::size_t index = 0; index < kSourceParameterCount; index += 2) {
        points.push_back({std::string(TrimBlanks(spec.parameters[index])),
                          std::string(TrimBlanks(spec.parameters[index + 1]))});
    }
    points.insert(points.end(), spec.extraPoints.begin(), spec.extraPoints.end());
    std::erase(points, SourcePoint{});
    return points;
}

void StoreSourcePoints(std::span<const SourcePoint> points, SourceSpec& spec) {
    // Six points put four into the parameters and two into extraPoints. The span must not view
    // spec.extraPoints, which is overwritten from it.
    const std::size_t inParameters = std::min(points.size(), kSourceParameterCount / 2);
    // Slots that a shorter list doesn't fill must not keep their old text.
    spec.parameters = {};
    for (std::size_t index = 0; index < inParameters; ++index) {
        spec.parameters[2 * index] = points[index].time;
        spec.parameters[2 * index + 1] = points[index].value;
    }
    const auto extra = points.subspan(inParameters);
    spec.extraPoints.assign(extra.begin(), extra.end());
}

std::optional<std::string> SortingObstacle(std::span<const SourcePoint> points) {
    const auto anyTime = [&](bool (*test)(std::string_view)) {
        return std::ranges::any_of(points, test, &SourcePoint::time);
    };
    if (anyTime([](std::string_view time) { return time.find_first_of("{}") != kNotFound; })) {
        return "Can't sort parameterized time data!";
    }
    // A time with '+' counts from the point before it, so moving it would change its meaning.
    if (anyTime([](std::string_view time) { return TrimBlanks(time).starts_with('+'); })) {
        return "Can't sort incrementized time data!";
    }
    return std::nullopt;
}

void SortSourcePoints(std::span<SourcePoint> points, Notation notation) {
    const auto hasTime = [](const SourcePoint& point) { return !point.time.empty(); };
    const auto timeOf = [&](const SourcePoint& point) {
        return ParseValueWithSuffix(point.time, notation);
    };
    // Sorts each unbroken run of points with a time by itself. Times 3, 1, none, 2 become 1, 3,
    // none, 2.
    for (auto first = points.begin(); first != points.end();) {
        const auto last = std::find_if_not(first, points.end(), hasTime);
        std::ranges::stable_sort(first, last, {}, timeOf);
        first = std::find_if(last, points.end(), hasTime);
    }
}

}  // namespace vorna
