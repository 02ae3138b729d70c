/// A multiplier m of zero takes a MOSFET out of the circuit.
#pragma once

#include <ranges>
#include <span>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

inline constexpr char kMosfetRemovedNotice[] =
    "%s: Setting m to zero removes the MOSFET from the circuit\n";

/// The instances that remain.
template <class Instance>
auto InCircuit(std::span<Instance> instances) {
    return instances | std::views::filter([](const Instance& instance) { return instance.m != 0; });
}

}  // namespace vorna::VORNA_SOLVER
