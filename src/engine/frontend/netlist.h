/// The way into the front end: read a netlist once, then ask it for the flat deck of each step.
///
///     Netlist netlist(path, settings, host, log);
///     for (std::size_t step = 0; step < netlist.Steps().StepCount(); ++step) {
///         const Deck deck = netlist.Expand(step);
///     }
#pragma once

#include <filesystem>
#include <memory>

#include "engine/frontend/deck.h"
#include "engine/frontend/front_end_host.h"
#include "engine/frontend/step_plan.h"

namespace vorna {

class Netlist {
public:
    /// Reads the file and all that it includes; throws EngineError. The host and the log must
    /// outlive the netlist.
    Netlist(const std::filesystem::path& file, const FrontEndSettings& settings, FrontEndHost& host,
            RunLog& log);
    ~Netlist();

    const StepPlan& Steps() const { return steps_; }

    /// Throws EngineError. The host hears about each model once, however many steps there are.
    Deck Expand(std::size_t step = 0);

private:
    std::shared_ptr<const struct NetlistDefinition> definition_;
    std::unique_ptr<class ModelWarnings> warnings_;
    RunLog& log_;
    StepPlan steps_;
};

}  // namespace vorna
