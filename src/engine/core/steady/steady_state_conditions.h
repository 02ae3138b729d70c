/// What tells a transient run that a switching regulator has settled: error amplifiers, whose mean
/// current over each clock cycle falls to nothing once the loop is in regulation, and burst
/// controllers, whose bursts come to repeat. Device types register them; the detector watches them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class Circuit;

struct ErrorAmpCondition {
    std::string name;  ///< of the amplifier
    /// The current into the amplifier's output at the present solution.
    std::function<Real(const Circuit&)> errorCurrent;
    /// The level of the clock, whose rising edges end the cycles.
    std::function<bool(const Circuit&)> clockState;
    Real fullScale = 0;  ///< the current against which the tolerance is taken
};

struct BurstController {
    std::string name;
    /// High while a burst is under way.
    std::function<bool(const Circuit&)> burstState;
};

class SteadyStateConditions {
public:
    static constexpr size_t kMostOfAKind = 16;

    void RegisterErrorAmpCondition(ErrorAmpCondition condition);
    void RegisterBurstController(BurstController controller);

    std::vector<ErrorAmpCondition>& ErrorAmps() { return errorAmps_; }
    std::vector<BurstController>& BurstControllers() { return burstControllers_; }
    bool Empty() const { return errorAmps_.empty() && burstControllers_.empty(); }

private:
    std::vector<ErrorAmpCondition> errorAmps_;
    std::vector<BurstController> burstControllers_;
};

/// Asks every device type of the circuit for its conditions.
SteadyStateConditions CollectSteadyStateConditions(Circuit& circuit);

}  // namespace vorna::VORNA_SOLVER
