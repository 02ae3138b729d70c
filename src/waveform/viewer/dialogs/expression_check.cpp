/*
 * Compiles a typed expression against the data set and turns a failure into messages and a verdict
 * for the calling dialog.
 */
#include "waveform/viewer/dialogs/expression_check.h"

#include "platform/dialogs/messages.h"
#include "waveform/data/expression/plot_defs.h"

namespace vorna {

ExpressionVerdict CheckTypedExpression(std::string_view text, const ExpressionChecker& checker) {
    // Without a data set there is nothing to compile against, so every text passes.
    if (!checker.dataset) return ExpressionVerdict::Compiles;
    const auto error = FindExpressionError(text, *checker.dataset, checker.options);
    if (!error) return ExpressionVerdict::Compiles;
    ShowMessage(*error);
    const PlotDefsStore* definitions = checker.options.definitions;
    // An error text in the definitions shifts the blame from the expression to them.
    if (!definitions || definitions->ErrorText().empty()) return ExpressionVerdict::Refused;
    ShowMessage("Error in Plot.defs file:\n\n%s", definitions->ErrorText());
    if (checker.editPlotDefs) checker.editPlotDefs();
    return ExpressionVerdict::PlotDefsFault;
}

}  // namespace vorna
