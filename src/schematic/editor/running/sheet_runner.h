/// Runs the sheet of a schematic window: the netlist is written beside the schematic and
/// simulated, and the results are shared with every open sheet of its hierarchy for probing.
#pragma once

#include "schematic/editor/view/view_collaborator.h"
#include "schematic/model/netlist/netlister.h"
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

    /// Writes the netlist of the sheet, a block's as its subcircuit, and shows it. The LVS form
    /// goes to its own file.
    void ShowNetlist(NetlistForm form = NetlistForm::Simulation);
    /// An export has replaced this file, which the window then no longer deletes.
    void Disown(const std::filesystem::path& file) { results_.Files().Disown(file); }

private:
    /// Asks which analysis to run when the sheet has several, and for one when it has none.
    bool ChooseAnalysis();
    bool PrepareRun();
    /// The log that "SPICE Error Log" shows.
    std::filesystem::path ErrorLog();
    /// The text of the sheet's netlist; nothing after a failure that has been reported.
    std::optional<std::string> NetlistText(NetlistForm form);
    /// Saves it as the run's netlist, or says why it can't.
    bool SaveNetlist(std::string_view text, NetlistForm form);
    /// Before the document takes its new name: the files of the old one are no longer its own.
    void OnSavedAs();
    void ShareResults();

    CDrxView& view_;
    RunResults results_;
    SimCommandFields analysisFields_;
};

}  // namespace vorna
