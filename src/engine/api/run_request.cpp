/*
 * Builds what a run is given: a copy of the profile's settings joined with the installation's
 * paths, and the names of the output files. The run then works on its own copy, apart from the
 * profile.
 */
#include "engine/api/run_request.h"

#include "base/path.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"

namespace vorna {

EngineSettings EngineSettings::From(const ProfileSettings& profile,
                                    const InstallationPaths& paths) {
    constexpr int kSoiTerminalCount = 7;
    EngineSettings settings{.solver = profile.solver,
                            .options = profile.engine,
                            .compression = profile.compression,
                            .save = profile.save,
                            .hacks = profile.hacks,
                            .radianMeasure = profile.waveforms.radianMeasure,
                            .extraSpecialFunctions = profile.modes.extraSpecialFunctions,
                            .plotDefinitions = paths.PlotDefinitions()};
    // The initializer above leaves out `frontEnd`, which starts from its defaults and is filled in
    // here.
    FrontEndSettings& frontEnd = settings.frontEnd;
    frontEnd.librarySearchDir = paths.componentDirectory;
    frontEnd.subcircuitSearchDir = paths.subcircuitDirectory;
    frontEnd.libraryKey = profile.libraryCipherKey;
    frontEnd.notation = profile.NumberNotation();
    frontEnd.expandedListing = profile.operation.expandedListing;
    // Without this mode the front end's default terminal count stands.
    if (profile.modes.soiMosfets) frontEnd.mosfetTerminalCount = kSoiTerminalCount;
    return settings;
}

RunRequest RunRequest::ForNetlist(const std::filesystem::path& netlist, EngineSettings settings) {
    // The values go by position and the first three are all paths, so their order must follow the
    // fields of RunRequest; a swap would still compile.
    return {netlist, WithExtension(netlist, ".raw"), WithExtension(netlist, ".log"),
            std::move(settings)};
}

}  // namespace vorna
