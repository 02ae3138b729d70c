/// The dialogs in which the user types the limits of a pane's axes. Each takes the limits as texts
/// and gives back what was typed, or nothing after Cancel; the caller applies them.
#pragma once

#include <optional>
#include <string>

#include "waveform/viewer/dialogs/expression_check.h"
#include "waveform/viewer/model/dialogs/limit_fields.h"

namespace vorna {

struct LimitFieldLook {
    Notation notation;
    bool useOmega = true;
};

/// "Vertical Axis": one axis of real data.
std::optional<AxisLimitTexts> RunVerticalAxisDialog(AxisLimitTexts limits,
                                                    const LimitFieldLook& look);

struct HorizontalAxisRequest {
    AxisLimitTexts limits;
    DataRangeTexts data;
    std::string quantity;       ///< The X-Y quantity, else the name of the abscissa.
    std::string firstVariable;  ///< The name of the abscissa.
    bool quantityEditable = true;
    bool isComplex = false;
    Representation representation = Representation::Bode;
    ExpressionChecker checker;
};

struct HorizontalAxisAnswer {
    AxisLimitTexts limits;
    std::string quantity;  ///< Trimmed; empty after a fault in the user's functions.
};

/// "Horizontal Axis": the quantity plotted across, and its limits.
std::optional<HorizontalAxisAnswer> RunHorizontalAxisDialog(HorizontalAxisRequest request,
                                                            const LimitFieldLook& look);

struct PlotLimitsRequest {
    ManualLimits limits;  ///< With a right axis the large dialog is shown.
    DataRangeTexts data;
    bool isComplex = false;
    bool isNyquist = false;
    bool leftShown = true;  ///< For complex data: whether the curves of each axis are drawn.
    bool rightShown = true;
};

/// "Plot Limits": the horizontal axis together with one or two vertical axes.
std::optional<ManualLimits> RunPlotLimitsDialog(PlotLimitsRequest request,
                                                const LimitFieldLook& look);

struct LeftAxisRequest {
    AxisLimitTexts limits;
    Representation representation = Representation::Bode;
    bool canHide = false;  ///< Something else would still be plotted without it.
};

struct LeftAxisAnswer {
    AxisLimitTexts limits;
    Representation representation = Representation::Bode;
    bool dontPlot = false;
};

/// "Left Vertical Axis -- Magnitude" of complex data.
std::optional<LeftAxisAnswer> RunLeftAxisDialog(LeftAxisRequest request,
                                                const LimitFieldLook& look);

struct RightAxisRequest {
    AxisLimitTexts limits;
    bool groupDelay = false;
    bool imaginary = false;  ///< A Cartesian pane: the axis of the imaginary part.
    bool canHide = false;
};

struct RightAxisAnswer {
    AxisLimitTexts limits;
    bool groupDelay = false;
    bool dontPlot = false;
};

/// "Right Vertical Axis" of complex data: phase or group delay.
std::optional<RightAxisAnswer> RunRightAxisDialog(RightAxisRequest request,
                                                  const LimitFieldLook& look);

}  // namespace vorna
