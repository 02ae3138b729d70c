/// One run of a netlist: each of its steps is expanded, set up and analysed in turn.
#pragma once

#include "engine/api/measurement_pass.h"
#include "engine/api/progress.h"
#include "engine/api/run_request.h"
#include "engine/api/waveform_output.h"
#include "engine/core/real.h"
#include "engine/frontend/netlist.h"

namespace vorna::VORNA_SOLVER {

class SimulationRun {
public:
    /// Fills in what `result` says about the waveforms and the power.
    SimulationRun(const RunRequest& request, EngineHost& host, RunControl& control, RunLog& log,
                  RunResult& result);

    /// Throws when the run fails or is halted; the rows computed until then stay in the file.
    void Run();

private:
    void RunSteps();
    void RunStep(Netlist& netlist, Deck& deck, size_t step);
    void CloseOutput();

    const RunRequest& request_;
    EngineHost& host_;
    RunControl& control_;
    RunLog& log_;
    RunResult& result_;
    Progress progress_;
    WaveformOutput output_;
    StepTable stepTable_;
    MeasurementPass measurements_;
    long iterationCount_ = 0;
    int equationCount_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
