/*
 * Divides the data into steps and gives each one its expression options and its label. A step's
 * position in `StepRows` is the number that the other methods and `MeasureCard::InStep` expect. It
 * also gathers the report's text and evaluates expressions that must be constant.
 */
#include "waveform/data/measure/measure_context.h"

#include <fmt/printf.h>

#include "waveform/data/measure/step_curve.h"
#include "waveform/data/waveform_error.h"

namespace vorna {

std::vector<RowRange> MeasureContext::StepRows() const {
    // Steps of one row each never turn the abscissa back.
    const RawHeader& header = dataset.Header();
    const bool oneRowEach = header.plotName == kOperatingPointPlot ||
                            header.plotName == kTransferFunctionPlot ||
                            (header.flags.stepped && steps.RunCount() == dataset.RowCount());
    std::vector<RowRange> rows;
    // Each range starts where the one before ended, and the number of ranges so far is the number
    // of the next step.
    for (std::size_t first = 0; first < dataset.RowCount(); first = rows.back().end) {
        rows.push_back(oneRowEach ? RowRange{first, first + 1} : dataset.StepRows(rows.size()));
    }
    return rows;
}

// A stepped value comes before the netlist's parameter of the same name. The function holds a
// pointer to this context, which must outlive the returned options.
ExpressionOptions MeasureContext::OptionsOfStep(std::size_t step) const {
    ExpressionOptions result = options;
    result.findParameter = [this, step](const std::string& name) -> std::optional<ComplexValue> {
        if (dataset.FindVariable(name)) return std::nullopt;
        if (const std::optional<double> stepped = steps.FindValue(step, name)) return stepped;
        return findParameter ? findParameter(step, name) : std::nullopt;
    };
    return result;
}

std::string MeasureContext::StepLabel(std::size_t step) const {
    if (!dataset.Header().flags.stepped) return {};
    // Steps missing from the table are counted from 1, so step 2 reads "(Run: 3)".
    if (step >= steps.RunCount()) return fmt::sprintf("  (Run: %d)", step + 1);
    return "  " + steps.FormatStepRow(step, options.notation);
}

void MeasureReport::AddFailure(std::string_view headline, std::string_view reason) {
    text += fmt::sprintf("%s\n    %s\n", headline, reason);
    hasErrors = true;
}

void MeasureReport::AddFaultyCard(std::string_view card, std::string_view problem) {
    AddFailure(fmt::sprintf("Error in \"%s\"", card), problem);
}

// Evaluated on the first row alone. A complex constant is reduced to its level, and infinity is
// refused like NaN.
double EvaluateConstant(const std::string& text, RawDataset& dataset,
                        const ExpressionOptions& options) {
    const StepCurve curve(text, dataset, {0, 1}, options);
    if (!curve.IsConstant()) throw WaveformError(fmt::sprintf("\"%s\" is not a constant", text));
    const double value = curve.LevelOf(curve.At(curve.FirstX()));
    if (!std::isfinite(value)) throw WaveformError(fmt::sprintf("\"%s\" is not a number", text));
    return value;
}

}  // namespace vorna
