/// All that the engine sees of the program around it: one method for each thing that it tells or
/// asks. They are called on the engine's thread, which waits for them. As they stand here they make
/// a host with nobody to ask, which a batch run uses as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/frontend/front_end_host.h"
#include "waveform/data/raw_header.h"

namespace vorna {

class RawDataset;

/// A quantity that the user may choose to save.
struct SaveNodeEntry {
    std::string name;
    bool selected = false;
};

/// What a window needs to know to show a run's rows as they come.
struct LiveWaveforms {
    std::filesystem::path file;  ///< holds the header, and no rows yet
    RawHeader header;
    double abscissaSpan = 0;  ///< of a transient analysis: from its start time to its stop time
};

class EngineHost : public FrontEndHost {
public:
    // Questions.

    std::optional<std::filesystem::path> DownloadIncludeUrl(const std::string& name,
                                                            const std::filesystem::path& directory,
                                                            RunLog& log) override;
    bool WarnMissingModel(const std::string& model, const std::string& message) override;
    bool WarnTimeDomainModel(const std::string&, const std::string&) override { return true; }
    void WarnPreliminaryModel(const std::string&) override {}

    /// Whether to go on with a `.dc temp` that will not re-evaluate parameters that use "temp".
    virtual bool WarnTempDcSweep() { return true; }
    /// "Time Step Too Small!": "Shall I try to continue?". Asked once, when going on costs accuracy
    /// and the settings have not allowed that already. `reason` says when and where.
    virtual bool ContinueAfterTinyStep(const std::string& /*reason*/) { return false; }
    /// Lets the user change which entries are selected, but not their order; false cancels the run.
    /// `note` may be empty.
    virtual bool SelectSavedWaveforms(std::vector<SaveNodeEntry>&, const std::string& /*note*/) {
        return true;
    }

    // Progress.

    /// At most about ten times a second.
    virtual void ShowStatus(const std::string& /*text*/) {}
    /// A notice to show for two seconds.
    virtual void ShowSplash(const std::string& /*text*/) {}
    /// A run of a stepped netlist begins; `values` reads "r=1000 temp=27".
    virtual void BeginStep(std::size_t /*index*/, std::size_t /*count*/,
                           const std::string& /*values*/) {}

    // Live waveforms; never offered for text files or for results without an abscissa.

    /// Whether the host wants the rows as they come.
    virtual bool BeginLiveWaveforms(const LiveWaveforms&) { return false; }
    /// Whole rows of `RawHeader::RowWidth` doubles, exactly those that go to the file.
    virtual void AppendLiveRows(std::span<const double> /*rows*/) {}
    /// The rows so far are gone; stored time 0 now stands for the simulated time `offset`.
    virtual void DiscardLiveRows(double /*offset*/) {}
    /// This run makes no waveforms to plot, so a window left by an earlier one should close.
    virtual void CloseChartWindow() {}

    // Results.

    /// The netlist holds a ".backanno" card.
    virtual void NoteBackannotation(RunLog&) {}
    /// Before the measurements: a schematic may rename the pin currents after its symbols' pins.
    virtual void BackAnnotate(RawDataset&) {}
    virtual void ShowFrequencyResponse(const std::filesystem::path& /*file*/,
                                       const std::vector<std::string>& /*traces*/) {}
};

}  // namespace vorna
