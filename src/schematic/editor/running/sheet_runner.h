/// Runs the sheet of a schematic window: the netlist is written beside the schematic and
/// simulated, and the results are shared with every open sheet of its hierarchy for probing.
#pragma once

#include "schematic/editor/view/view_collaborator.h"
#include "symbol/analysis/sim_command.h"
#include "waveform/viewer/results/run_results.h"

namespace vorna {

class SheetRunner : public ViewCollaborator {
public:
    explicit SheetRunner(CDrxView& view);

    void OnInitialUpdate() override;
    void OnClose() override { results_.Close(); }
    /// During a run Esc skips to the next way of finding the operating point.
    bool OnEscape() override { return results_.SkipOperatingPointMethod(); }

    /// Open while the run waits for the user to choose the waveforms that it saves.
    SelectSavedWaveformsDialog* SaveNodeDialog() const { return results_.SaveNodeDialog(); }

    /// A block sheet runs its top-level schematic, which is opened when it is not.
    void Run();

private:
    /// Asks which analysis to run when the sheet has several, and for one when it has none.
    bool ChooseAnalysis();
    bool WriteNetlist();
    void ShareResults();

    CDrxView& view_;
    RunResults results_;
    SimCommandFields analysisFields_;
};

}  // namespace vorna
