/*
 * Collects the error amp and burst controller conditions of a circuit by passing one collection to
 * each device in turn. Each kind is counted on its own.
 */
#include "engine/core/steady/steady_state_conditions.h"

#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

void SteadyStateConditions::RegisterErrorAmpCondition(ErrorAmpCondition condition) {
    // The size is checked before adding, so sixteen entries fit and the seventeenth is a fatal
    // error.
    if (errorAmps_.size() >= kMostOfAKind) {
        FatalError("Too many error amp steady state conditions.");
    }
    errorAmps_.push_back(std::move(condition));
}

void SteadyStateConditions::RegisterBurstController(BurstController controller) {
    if (burstControllers_.size() >= kMostOfAKind) {
        FatalError("Too many burst controllers in circuit.");
    }
    burstControllers_.push_back(std::move(controller));
}

SteadyStateConditions CollectSteadyStateConditions(Circuit& circuit) {
    SteadyStateConditions conditions;
    for (const auto& device : circuit.devices.All()) {
        device->CollectSteadyStateConditions(circuit, conditions);
    }
    return conditions;
}

}  // namespace vorna::VORNA_SOLVER
