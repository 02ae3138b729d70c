/// The descriptions that analyses give of the waveform data they are going to write.
#pragma once

#include "engine/core/analysis/analyses.h"

namespace vorna::VORNA_SOLVER {

/// With the options of the run, and the abscissa unless that is null.
Plot MakePlot(const AnalysisJob& job, std::string_view name, std::optional<RawVariable> abscissa);

/// Also tells the direction and the scale of the sweep.
Plot MakeSweepPlot(const AnalysisJob& job, std::string_view name, RawVariable abscissa,
                   const Sweep& sweep);

/// Begins the output of an analysis that gives a single row, and returns the abscissa of that row:
/// the first stepped value, if there is one.
double BeginSingleRow(AnalysisJob& job, std::string_view name,
                      std::span<const OfferedVariable> offers);

}  // namespace vorna::VORNA_SOLVER
