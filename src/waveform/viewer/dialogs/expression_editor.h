/// "Expression Editor": the expression of a trace with its colour and the cursors on it, or the
/// quantity of the horizontal axis.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "waveform/viewer/dialogs/expression_check.h"
#include "waveform/viewer/model/pane_settings.h"

namespace vorna {

struct WaveformColorTable;

struct ExpressionEditRequest {
    std::string text;
    std::string variableName;     ///< Of a trace that shows a variable; it names the title.
    bool horizontalAxis = false;  ///< Then there is neither colour nor cursors nor deletion.
    bool textOnly = false;  ///< For a text that is no trace yet: no colour, cursors or deletion.
    TraceColor color;
    std::array<bool, 2> cursors{};  ///< Which cursors follow the trace.
    ExpressionChecker checker;
    bool sizeGrip = true;
};

struct ExpressionEditAnswer {
    std::string text;  ///< Trimmed and without blanks; empty after a fault in plot.defs.
    TraceColor color;
    std::array<bool, 2> cursors{};
    bool deleteRequested = false;
};

std::optional<ExpressionEditAnswer> RunExpressionEditor(const ExpressionEditRequest& request,
                                                        const WaveformColorTable& colors);

/// The colour that the list shows, and what becomes of the colour when an item is chosen there:
/// "(default)" hands out a colour again, and another item fixes it.
int ColorItemOf(TraceColor color);
TraceColor ChooseColorItem(TraceColor color, int item);

}  // namespace vorna
