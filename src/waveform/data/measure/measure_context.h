/// What the .meas and .four cards of a run or a script work on.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "waveform/data/expression/wave_expression.h"
#include "waveform/data/step_table.h"

namespace vorna {

/// The text of a .meas or .four card, which parameters in braces make differ from step to step.
struct MeasureCard {
    std::vector<std::string> texts;  ///< One per step, or one for all.

    const std::string& InStep(std::size_t step) const {
        return texts[std::min(step, texts.size() - 1)];
    }
};

struct MeasureContext {
    RawDataset& dataset;
    ExpressionOptions options;
    StepTable steps;  ///< Labels the results, and supplies the stepped parameters.
    int digits = 6;   ///< Significant digits of the results.
    /// The netlist's parameters in a step, by lower-case name.
    std::function<std::optional<double>(std::size_t step, const std::string& name)> findParameter;
    /// Called before each card in each step; it may throw to end the pass.
    std::function<void()> keepInTouch = [] {};

    /// The rows of each step; none without data. An operating point has one row per step.
    std::vector<RowRange> StepRows() const;

    /// `options`, knowing also those parameters of the step that no variable hides.
    ExpressionOptions OptionsOfStep(std::size_t step) const;

    /// "  R=1K  (Run: 1/3)" or the like, to follow a result; empty when nothing is stepped.
    std::string StepLabel(std::size_t step) const;
};

/// The lines that a pass adds to the log.
struct MeasureReport {
    std::string text;
    bool hasErrors = false;  ///< A card is faulty, or its result could not be had.

    void AddFailure(std::string_view headline, std::string_view reason);
    void AddFaultyCard(std::string_view card, std::string_view problem);
};

/// The value of an expression that must not depend on the data. Throws `WaveformError`.
double EvaluateConstant(const std::string& text, RawDataset& dataset,
                        const ExpressionOptions& options);

}  // namespace vorna
