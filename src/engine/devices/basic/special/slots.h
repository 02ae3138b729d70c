/// The slots of the special-function device other than set-up and load, for one instance.
#pragma once

#include <span>

#include "engine/devices/basic/special/instance.h"

namespace vorna::VORNA_SOLVER::special {

/// Commits the point: event records, counters, edge-driven registers, delay breakpoints.
void AcceptSpecialInstance(Circuit& circuit, SpecialInstance& instance);
void AcLoadSpecialInstance(Circuit& circuit, const SpecialInstance& instance);
void AddSpecialNoise(const Circuit& circuit, const SpecialInstance& instance, NoiseData& noise);
/// Whether the step just solved jumped across a logic transition by more than is allowed.
bool SpecialInstanceStepsAcrossTransition(const Circuit& circuit, const SpecialInstance& instance);
/// Lowers the step to land near predicted switching instants and within the charges' errors.
void TruncateSpecialInstances(Circuit& circuit, std::span<const SpecialInstance> instances,
                              Real& step);

}  // namespace vorna::VORNA_SOLVER::special
