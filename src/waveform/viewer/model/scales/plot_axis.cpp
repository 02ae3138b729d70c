/*
 * Places the label columns of a pane's axes and maps values to pixels and back, through one linear
 * scale that runs in decades when the axis is logarithmic.
 */
#include "waveform/viewer/model/scales/plot_axis.h"

#include <algorithm>

#include "base/numeric.h"

namespace vorna {

bool PlotAxis::IsDegenerate() const {
    const bool hasNoLogarithm = !IsLinear() && (low <= 0 || high <= 0);
    return low == high || !std::isfinite(low) || !std::isfinite(high) || hasNoLogarithm;
}

std::size_t AxisDisplayOrder(std::size_t axis, std::size_t axisCount) {
    // Five axes give 3 on the left: axes 0, 2, 4 take places 2, 1, 0, and axes 1, 3 take places 3,
    // 4.
    const std::size_t leftAxes = (axisCount + 1) / 2;
    return axis % 2 == 0 ? leftAxes - 1 - axis / 2 : leftAxes + axis / 2;
}

AxisMap::AxisMap(const PlotAxis& axis, int lowPixel, int highPixel)
    : logarithmic_(!axis.IsLinear()), lowPixel_(lowPixel) {
    const double start = logarithmic_ ? std::log10(axis.low) : axis.low;
    const double end = logarithmic_ ? std::log10(axis.high) : axis.high;
    const double scale = (highPixel - lowPixel) / (end - start);
    // Equal limits, or limits without a logarithm, leave `scale_` at 0, so that finite values land
    // on the low pixel and `ToValue` does not divide by zero.
    if (std::isfinite(start)) origin_ = start;
    if (std::isfinite(scale)) scale_ = scale;
}

int AxisMap::ToPixel(double value) const {
    constexpr double kFarOutside = 1e8;
    const double position = ToPosition(value);
    return RoundToInt(std::isnan(position) ? lowPixel_
                                           : std::clamp(position, -kFarOutside, kFarOutside));
}

double AxisMap::ToValue(double pixel) const {
    const double value = scale_ == 0 ? origin_ : origin_ + (pixel - lowPixel_) / scale_;
    return logarithmic_ ? std::pow(10.0, value) : value;
}

}  // namespace vorna
