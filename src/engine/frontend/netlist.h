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

    /// Lets the text of the element cards go, once the deck of the last step is bound: in a large
    /// circuit it is the bulk of the netlist. Only the elements themselves quote it, and no step
    /// can be expanded after this.
    void ReleaseElements();

private:
    std::shared_ptr<struct NetlistDefinition> definition_;
    std::unique_ptr<class ModelWarnings> warnings_;
    RunLog& log_;
    StepPlan steps_;
};

}  // namespace vorna
