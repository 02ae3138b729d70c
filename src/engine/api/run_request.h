/// What a simulation run is given, and what it hands back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/api/power_table.h"
#include "engine/frontend/front_end_host.h"
#include "settings/engine_option_defaults.h"

namespace vorna {

struct InstallationPaths;
struct ProfileSettings;

/// The copy of the settings that a run works with.
struct EngineSettings {
    Solver solver = Solver::Normal;
    FrontEndSettings frontEnd;
    EngineOptionDefaults options;
    CompressionSettings compression;
    SaveDefaults save;
    HackSettings hacks;
    bool radianMeasure = false;          ///< in the expressions of measurements
    bool extraSpecialFunctions = false;  ///< three more kinds of the special-function device
    std::filesystem::path plotDefinitions;

    static EngineSettings From(const ProfileSettings& profile, const InstallationPaths& paths);
};

struct RunRequest {
    std::filesystem::path netlist;
    std::filesystem::path waveformFile;
    std::filesystem::path logFile;  ///< empty for no log
    EngineSettings settings;

    /// With the waveform file and the log beside the netlist, under its name.
    static RunRequest ForNetlist(const std::filesystem::path& netlist, EngineSettings settings);
};

struct RunResult {
    enum class Outcome { Completed, Halted, Failed };

    Outcome outcome = Outcome::Completed;
    std::string errorText;  ///< of a failed run; empty when the user cancelled it
    bool logHasErrors = false;
    bool wroteWaveforms = false;           ///< the waveform file is this run's
    std::string plotName;                  ///< of that file: tells the analysis
    std::optional<PowerTable> powerTable;  ///< when power was accounted

    bool Failed() const { return outcome == Outcome::Failed; }
};

}  // namespace vorna
