/// One axis of a pane, and the mapping between its values and pixels.
#pragma once

#include <cmath>
#include <string>

#include "base/number_format.h"

namespace vorna {

/// A pane has a vertical axis per unit. Even ones stand left of the plot and odd ones right of it,
/// further out as the number grows.
inline constexpr std::size_t kMaxAxes = 16;

inline constexpr std::string_view kUnusedAxisUnit = "uninitialized";

/// The numbers are stored in files.
enum class AxisMode { Linear, Logarithmic, Decibel };

/// A horizontal axis may fall, so that `low`, its left end, is the larger limit.
struct PlotAxis {
    char prefix = kNoSuffix;  ///< The scale letter of the tick labels.
    AxisMode mode = AxisMode::Linear;
    bool logLinearTicks = false;  ///< Logarithmic, but too short to be ticked by decades.
    int decimals = 1;
    double low = 0;  ///< A plain magnitude also on a decibel axis.
    double high = 1;
    double tick = 0.1;  ///< In decibels on a decibel axis.
    std::string unitText{kUnusedAxisUnit};

    bool IsLinear() const { return mode == AxisMode::Linear; }
    /// Whether no scale can be made of the limits.
    bool IsDegenerate() const;

    bool operator==(const PlotAxis&) const = default;
};

/// The place of an axis among `axisCount` label columns, from the left: four stand as 2, 0, 1, 3.
std::size_t AxisDisplayOrder(std::size_t axis, std::size_t axisCount);

/// An axis laid between the pixels of its two limits.
class AxisMap {
public:
    AxisMap(const PlotAxis& axis, int lowPixel, int highPixel);

    /// Pixels per unit, or per decade; 0 for a degenerate axis.
    double Scale() const { return scale_; }

    /// Unrounded. On a logarithmic axis whatever is not positive lies at the low end.
    double ToPosition(double value) const {
        if (!logarithmic_) return lowPixel_ + scale_ * (value - origin_);
        return value > 0 ? lowPixel_ + scale_ * (std::log10(value) - origin_) : lowPixel_;
    }
    /// Held far outside any window but well inside the range of int; NaN gives the low end.
    int ToPixel(double value) const;
    double ToValue(double pixel) const;

private:
    bool logarithmic_;
    double lowPixel_;
    double origin_ = 0;
    double scale_ = 0;
};

}  // namespace vorna
