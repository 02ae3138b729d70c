/*
 * Prepares the header and compression settings with which an analysis begins its output. MakePlot
 * fills in what comes from the options, MakeSweepPlot adds the direction and scale of the
 * abscissa, and BeginSingleRow uses either to start the output of an analysis that has one row a
 * step.
 */
#include "engine/core/analysis/plots.h"

namespace vorna::VORNA_SOLVER {

Plot MakePlot(const AnalysisJob& job, std::string_view name, std::optional<RawVariable> abscissa) {
    constexpr int kFloatDigits = 6;
    const TaskOptions& options = job.circuit.options;
    Plot plot;
    plot.header.plotName = name;
    plot.header.flags.stepped = job.step.plan.IsStepped();
    // 6 digits are stored as floats, 7 or more as doubles.
    plot.header.flags.doublePrecision = options.numDigits > kFloatDigits;
    plot.header.baudRate = options.baudRate;
    plot.header.eyeDelay = options.eyeDelay;
    // Without an abscissa the list stays empty, by which `WaveformOutput` recognises such a plot.
    if (abscissa) plot.header.variables.push_back(std::move(*abscissa));
    plot.compression.windowSize = options.plotWinSize;
    plot.compression.relativeTolerance = options.plotReltol;
    plot.compression.voltageTolerance = options.plotVntol;
    plot.compression.currentTolerance = options.plotAbstol;
    return plot;
}

Plot MakeSweepPlot(const AnalysisJob& job, std::string_view name, RawVariable abscissa,
                   const Sweep& sweep) {
    Plot plot = MakePlot(job, name, std::move(abscissa));
    const bool logarithmic = sweep.kind == SweepKind::kOctave || sweep.kind == SweepKind::kDecade;
    plot.header.flags.scale = logarithmic ? AbscissaScale::Logarithmic : AbscissaScale::Linear;
    // Judged by the ends alone: 5 to 0 is reversed, a single value is not. The sweep must not be
    // empty.
    plot.header.flags.reverse = sweep.values.back() < sweep.values.front();
    return plot;
}

SingleRow BeginSingleRow(AnalysisJob& job, std::string_view name,
                         std::span<const OfferedVariable> offers) {
    const StepPlan& plan = job.step.plan;
    if (!plan.IsStepped()) {
        // The 0 is a placeholder that `AddRow` leaves out, since this plot has no abscissa.
        return {0, job.output.BeginStep(job.circuit.deck, MakePlot(job, name, std::nullopt),
                                        OffersOf(offers))};
    }
    const StepDimension& first = plan.dimensions.front();
    Plot plot = MakeSweepPlot(job, name, {first.Label(), "param"}, {.values = first.values});
    // Over several steps the rows form a curve along the first step dimension, whose value at this
    // step becomes the abscissa.
    return {plan.ValuesAt(job.step.step).front(),
            job.output.BeginStep(job.circuit.deck, std::move(plot), OffersOf(offers))};
}

}  // namespace vorna::VORNA_SOLVER
