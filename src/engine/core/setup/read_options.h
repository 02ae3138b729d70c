/// Works out the options of a run from the settings and the netlist's `.options` cards.
#pragma once

#include <span>

#include "engine/api/run_request.h"
#include "engine/core/circuit/task_options.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {

/// An option that is unknown, or lacks its value, is logged as an error and skipped.
TaskOptions CreateTaskOptions(const EngineSettings& settings, std::span<const DeckOption> cards,
                              RunLog& log);

}  // namespace vorna::VORNA_SOLVER
