/// The descriptions that analyses give of the waveform data they are going to write.
#pragma once

#include "engine/core/analysis/analyses.h"

namespace vorna::VORNA_SOLVER {

/// With the options of the run, and the abscissa unless that is null.
Plot MakePlot(const AnalysisJob& job, std::string_view name, std::optional<RawVariable> abscissa);

/// Also tells the direction and the scale of the sweep.
Plot MakeSweepPlot(const AnalysisJob& job, std::string_view name, RawVariable abscissa,
                   const Sweep& sweep);

/// The row of an analysis that gives a single one.
struct SingleRow {
    double abscissa = 0;  ///< the first stepped value, if there is one
    /// As `WaveformOutput::BeginStep` returns them: the numbers of the offers that the row holds.
    std::vector<size_t> offers;
};

/// Begins the output of an analysis that gives a single row.
SingleRow BeginSingleRow(AnalysisJob& job, std::string_view name,
                         std::span<const OfferedVariable> offers);

}  // namespace vorna::VORNA_SOLVER
