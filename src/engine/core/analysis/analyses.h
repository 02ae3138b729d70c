/// The analyses, one for each kind of card, and what they work with.
#pragma once

#include <optional>

#include "engine/api/progress.h"
#include "engine/api/step_announcer.h"
#include "engine/api/waveform_output.h"
#include "engine/core/solver/newton_solver.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {

/// One step of a run.
struct AnalysisJob {
    Circuit& circuit;
    NewtonSolver& solver;
    const EngineSettings& settings;
    EngineHost& host;
    Progress& progress;
    WaveformOutput& output;
    StepAnnouncer step;

    std::optional<PowerTable>& powerTable;  ///< receives what a transient analysis has accounted
};

void RunAnalysis(AnalysisJob& job, const OpCard& card);
void RunAnalysis(AnalysisJob& job, const DcCard& card);
void RunAnalysis(AnalysisJob& job, const AcCard& card);
void RunAnalysis(AnalysisJob& job, const NoiseCard& card);
void RunAnalysis(AnalysisJob& job, const TransferFunctionCard& card);
void RunAnalysis(AnalysisJob& job, const TransientCard& card);

/// For an `.op` card beside another analysis: solves the operating point for the log alone.
void LogOperatingPoint(AnalysisJob& job);

}  // namespace vorna::VORNA_SOLVER
