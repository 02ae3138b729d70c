/// The point list of a PWL source.
#pragma once

#include <vector>

namespace vorna {

class ParameterCursor;

/// Reads numbers, "+t" relative times, "file=name", "repeat for n|forever ... endrepeat" and the
/// two scale factors, and gives time, value, time, value ... A last time without a value stays, for
/// the source to report.
std::vector<double> ReadPwlPoints(ParameterCursor& cursor);

}  // namespace vorna
