/// What reading a netlist needs from its surroundings: settings, downloads and the user's answers.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/notation.h"
#include "engine/frontend/device_kind.h"

namespace vorna {

class RunLog;

struct FrontEndSettings {
    std::filesystem::path librarySearchDir;     ///< lib/cmp; searched for ".lib" files only.
    std::filesystem::path subcircuitSearchDir;  ///< lib/sub
    std::string libraryKey;                     ///< Opens enciphered library files.
    Notation notation;
    int mosfetTerminalCount = 4;   ///< The most nodes that a MOSFET may have; 7 for SOI.
    bool expandedListing = false;  ///< The default of the option "list".
    /// Tells a parameter from the name of a missing model in "C1 a b word 1". May be empty.
    std::function<bool(DeviceKind, std::string_view name)> isInstanceParameter;
    /// Called now and then while the circuit is flattened, which a few cards can make endless;
    /// throws to end a run that the user has halted. May be empty.
    std::function<void()> heedHalt;
};

class FrontEndHost {
public:
    virtual ~FrontEndHost() = default;

    /// Fetches the file that an "http:" name stands for into `directory` and returns its path, or
    /// nothing when it can't be had. May end the run through FatalError.
    virtual std::optional<std::filesystem::path> DownloadIncludeUrl(
        const std::string& name, const std::filesystem::path& directory, RunLog& log) = 0;

    /// Whether to go on with the default model. `message` is empty when the model simply has no
    /// definition, and a complete warning otherwise. A host that can't ask calls FatalError or
    /// answers false; the reason is in the log either way.
    virtual bool WarnMissingModel(const std::string& model, const std::string& message) = 0;

    /// Whether to go on although a model is meant for transient runs only; `analysis` is ".op",
    /// ".ac", ".noise", ".dc" or ".tf".
    virtual bool WarnTimeDomainModel(const std::string& model, const std::string& analysis) = 0;

    /// Called once per run and model. Remembering what the user has acknowledged is up to the host.
    virtual void WarnPreliminaryModel(const std::string& model) = 0;
};

}  // namespace vorna
