/// The one way in which the viewer's dialogs refuse an expression that the user typed: the
/// compiler's message, and the user's function file opened for mending when that is at fault.
#pragma once

#include <functional>
#include <string_view>

#include "waveform/data/expression/wave_expression.h"

namespace vorna {

struct ExpressionChecker {
    const RawDataset* dataset = nullptr;
    ExpressionOptions options;
    /// Opens the file of the user's functions for editing.
    std::function<void()> editPlotDefs;
};

enum class ExpressionVerdict {
    Compiles,
    Refused,        ///< The message has been shown; the dialog stays open.
    PlotDefsFault,  ///< The user's functions are at fault, and are being edited: close the dialog.
};

ExpressionVerdict CheckTypedExpression(std::string_view text, const ExpressionChecker& checker);

}  // namespace vorna
