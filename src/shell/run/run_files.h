/// The files of one window's runs: their names, the temporary names that stand in where they can't
/// be written, and their deletion when the window closes.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/temporary_directory.h"
#include "shell/run/run_kind.h"

namespace vorna {

struct ProfileSettings;

/// A schematic's files lie beside it where they can. A netlist's always do, and it is its own
/// netlist. A demo circuit's are always temporary.
class RunFiles {
public:
    RunFiles(RunKind kind, const ProfileSettings& settings) : kind_(kind), settings_(settings) {}

    /// Names the files after the schematic or netlist at `design`.
    void SetRunFileNames(const std::filesystem::path& design);

    /// The files need not exist. All are empty for an untitled design.
    const std::filesystem::path& Design() const { return design_; }
    const std::filesystem::path& Netlist() const { return netlist_; }
    const std::filesystem::path& Waveforms() const { return waveforms_; }
    const std::filesystem::path& Log() const { return log_; }

    /// Saves a netlist that was made from the design. When that fails it returns false, and
    /// Netlist() is the last name tried. For a demo circuit it first deletes the last run's files.
    bool WriteNetlist(std::string_view text, std::string_view extension = ".net");

    /// Whether a waveform file from before is in the way, and may yet be released.
    bool IsWaveformFileHeld() const;
    /// Settles the names of the waveform file and the log for the run that is about to start.
    void PrepareOutputs();

    /// For Save As, before the names change: the files that this window wrote, and nothing else.
    void DeleteNetlistAndLog();
    void DeleteWaveforms();
    /// Somebody else has written `file` since; it is no longer this window's to delete.
    void Disown(const std::filesystem::path& file);

    /// For the closing window: deletes what the settings say of the files that its runs and
    /// listings wrote, and all temporary files.
    void AutoDeleteFiles();

private:
    std::filesystem::path Beside(std::string_view extension) const;
    /// Empty when there is no temporary directory to be had.
    std::filesystem::path Temporary(std::string_view extension);
    std::filesystem::path OutputName(std::string_view extension);
    bool IsTemporary(const std::filesystem::path& file) const;
    bool IsDeletable(const std::filesystem::path& file) const;

    RunKind kind_;
    const ProfileSettings& settings_;
    std::filesystem::path design_;
    std::filesystem::path netlist_;
    std::filesystem::path waveforms_;
    std::filesystem::path log_;
    std::filesystem::path generatedNetlist_;  ///< Somebody's own netlist of that name is not ours.
    std::optional<TemporaryDirectory> temporary_;
    bool hasRun_ = false;
};

}  // namespace vorna
