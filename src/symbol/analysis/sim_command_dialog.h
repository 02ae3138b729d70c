/// The "Edit Simulation Command" dialog, with a page for each analysis.
#pragma once

#include "base/notation.h"
#include "symbol/analysis/sim_command.h"

namespace vorna {

/// Edits `command`, or opens on `fields.page` when that is no analysis. Returns the command of the
/// page that was showing at OK. A caller that keeps `fields` gets all pages back as they were left.
std::optional<std::string> RunSimCommandDialog(std::string_view command, SimCommandFields& fields,
                                               Notation notation);

}  // namespace vorna
