/// Keeps what a window's expressions depend on up to date: the user's functions in plot.defs, and
/// the settings for numbers and angles.
#pragma once

#include <filesystem>
#include <optional>

#include "waveform/data/expression/plot_defs.h"
#include "waveform/data/expression/wave_expression.h"

namespace vorna {

class AppContext;

class ExpressionSetup {
public:
    explicit ExpressionSetup(const AppContext& context) : context_(context) {}

    /// Fills in the options, which then refer to this object. True if they have changed, so that
    /// expressions must be compiled again.
    bool Refresh(ExpressionOptions& options);

private:
    const AppContext& context_;
    PlotDefsStore definitions_;
    std::optional<std::filesystem::file_time_type> definitionsTime_;
};

}  // namespace vorna
