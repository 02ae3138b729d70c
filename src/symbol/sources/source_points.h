/// The points of a PWL or table source as one list, and putting that list in order.
#pragma once

#include <optional>
#include <span>

#include "base/notation.h"
#include "symbol/sources/source_spec.h"

namespace vorna {

/// Trimmed; pairs of parameters that are both empty are left out.
std::vector<SourcePoint> ListSourcePoints(const SourceSpec& spec);
/// The first four become the parameters, the others the extra points.
void StoreSourcePoints(std::span<const SourcePoint> points, SourceSpec& spec);

/// Says why the order of the times cannot be known, if it cannot.
std::optional<std::string> SortingObstacle(std::span<const SourcePoint> points);
/// Equal times keep their order, and no point moves past one that has no time.
void SortSourcePoints(std::span<SourcePoint> points, Notation notation);

}  // namespace vorna
