/// The capacitor whose charge is an expression of its own voltage, x, and of the rest of the
/// circuit.
#pragma once

#include <memory>

#include "engine/core/device/device_descriptor.h"

namespace vorna::VORNA_SOLVER {

std::unique_ptr<DeviceDescriptor> MakeNonlinearCapacitorDevice();

}  // namespace vorna::VORNA_SOLVER
