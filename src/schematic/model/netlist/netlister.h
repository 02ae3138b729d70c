/// Turning a schematic and the blocks below it into the text of a SPICE netlist. When these
/// functions return nothing, the user has been told why; no partial netlist ever comes back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

enum class NetlistForm {
    Simulation,
    Lvs,                ///< For comparing with a layout: the sheet is wrapped as a subcircuit.
    ExtractSubcircuit,  ///< One subcircuit whose pins are the nets named 1, 2, 3 ...
};

/// The run of a demo circuit, which brings its own analysis.
struct DemoRun {
    enum class Kind { SteadyState, Startup, LoadStep };

    Kind kind = Kind::SteadyState;
    /// When given, the net "out" starts just below it, except in a start-up run. Otherwise a
    /// start-up run also drops the sheet's own ".ic" lines.
    std::optional<double> outputVoltage = {};
};

struct NetlistOptions {
    NetlistForm form = NetlistForm::Simulation;
    /// Names an extracted subcircuit that the sheet does not name; otherwise a file to include.
    std::string subName = {};
    /// The switch "sub": a ".subckt" directive without ".ends" makes the sheet its body.
    bool subSwitch = false;
    std::optional<DemoRun> demo = {};
};

struct SpiceNetlistOutput {
    std::string text;
    bool isSubcircuit = false;  ///< The sheet became one definition, so there is nothing to run.
};

/// The netlist of a normalised sheet, whose instances lose the results of the last run.
/// `directory` (may be empty) is searched for block schematics and subcircuit files.
std::optional<SpiceNetlistOutput> NetlistHierarchy(Sheet& sheet,
                                                   const std::filesystem::path& directory,
                                                   const ModelContext& context,
                                                   const NetlistOptions& options = {});

/// The schematic of a block on its own, as the subcircuit of `symbol`.
std::optional<SpiceNetlistOutput> NetlistBlockSheet(Sheet& sheet, const SymbolDef& symbol,
                                                    const std::filesystem::path& directory,
                                                    const ModelContext& context,
                                                    NetlistForm form = NetlistForm::Simulation);

}  // namespace vorna
