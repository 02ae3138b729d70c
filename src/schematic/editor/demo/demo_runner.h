/// Runs the experiments of a demo circuit: each sets the electronic load, writes the netlist with
/// its own analysis into temporary files and plots V(out) when the run ends. Run repeats the last
/// one; opening the window starts the steady state.
#pragma once

#include "schematic/editor/view/view_collaborator.h"
#include "schematic/model/netlist/netlister.h"
#include "waveform/viewer/results/run_results.h"

namespace vorna {

class CDrxView;
class CXpDoc;

class DemoRunner : public ViewCollaborator {
public:
    DemoRunner(CDrxView& view, CXpDoc& document);

    void OnInitialUpdate() override { FindSteadyState(); }
    void OnClose() override { results_.Close(); }
    bool OnEscape() override { return results_.SkipOperatingPointMethod(); }

    void FindSteadyState();
    void StartUpTransient();
    /// Tells the user when the sheet has no load to step.
    void StepResponse();
    /// Repeats the last experiment.
    void Run() { results_.Run(); }
    /// Takes the steady state of the run under way as reached.
    void ThrowStep();

    bool IsRunning() const { return results_.IsRunning(); }
    /// Open while the run waits for the user to choose the waveforms that it saves.
    SelectSavedWaveformsDialog* SaveNodeDialog() const { return results_.SaveNodeDialog(); }
    RunResults& Results() { return results_; }

private:
    /// Gives the load its direct current unless its value is set and steps nothing.
    void SetDirectLoad();
    void Start(DemoRun::Kind experiment, std::vector<std::string> traces);
    bool WriteNetlist();

    CDrxView& view_;
    CXpDoc& document_;
    RunResults results_;
    DemoRun::Kind experiment_ = DemoRun::Kind::SteadyState;
};

}  // namespace vorna
